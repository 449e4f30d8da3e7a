#include "graph_fixture.h"
int main(){}
