// The process's command line, kept by the entry point for whoever reads it
// later (the framework parses its options from it). Windows hands a program its
// command line through the system; here `main` stores it before WinMain runs.
#pragma once

#include <string>
#include <vector>

// Stores the arguments after the program name.
void SetCommandLineArguments(int argc, const char* const* argv);
// Stores these in place of the arguments: a program that has taken out its own
// options leaves the rest for whoever reads the command line after it.
void SetCommandLineArguments(const std::vector<std::string>& arguments);

const std::vector<std::string>& GetCommandLineArguments();

// The arguments joined by single blanks, as WinMain's command-line string.
const std::string& GetCommandLineText();
