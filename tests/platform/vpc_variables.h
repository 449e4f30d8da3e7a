// vpc_variables.h - the VPC_ variables of the tests' own environment, for
// the in-process tests that read the configuration: they set every one
// aside, since the machine refuses a VPC_ variable it does not read.
#ifndef TESTS_PLATFORM_VPC_VARIABLES_H
#define TESTS_PLATFORM_VPC_VARIABLES_H

#include <cstring>
#include <string>
#include <vector>

extern "C" char** environ;

// The names of the VPC_ variables set now.
inline std::vector<std::string> VpcVariablesSet()
{
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VPC_", 4) == 0) names.push_back(std::string(*e, std::strcspn(*e, "=")));
    return names;
}

#endif
