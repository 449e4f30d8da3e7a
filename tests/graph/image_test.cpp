#include "graph_fixture.h"
