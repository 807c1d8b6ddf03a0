/*
 * Starts the deliverable whose edition descriptor the build names in VESK_EDITION.
 */
#include "editions/descriptors.h"
#include "editions/program.h"

#ifndef VESK_EDITION
#error "VESK_EDITION names the edition descriptor of this deliverable"
#endif

int main(int argc, char** argv)
{
    return vesk::runProgram(vesk::editions::VESK_EDITION, argc, argv);
}
