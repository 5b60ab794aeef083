// The process's command line, kept by the entry point for whoever reads it
// later (the framework parses its options from it). Windows hands a program its
// command line through the system; here `main` stores it before WinMain runs.
#pragma once

#include <string>
#include <vector>

// Stores the arguments after the program name.
void SetCommandLineArguments(int argc, const char* const* argv);

const std::vector<std::string>& GetCommandLineArguments();

// The arguments joined by single blanks, as WinMain's command-line string.
const std::string& GetCommandLineText();
