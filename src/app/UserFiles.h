// The user's own files, apart from the shipped ones: the folder the XDG base
// directory rules give this program, $XDG_CONFIG_HOME/veloran or else
// ~/.config/veloran, with the user's settings.ini and named presets in it.
#pragma once

#include <string>

// The folder of the user's files; empty when neither XDG_CONFIG_HOME nor HOME
// names an absolute folder (a relative XDG_CONFIG_HOME is passed over, as the
// rules ask).
std::string UserConfigFolder();

// FOLDER/settings.ini; empty when there is no folder.
std::string UserSettingsPath();

// Makes the folders up to the file when they are missing, so that a save has a
// folder to make the file in. An empty text on success or when they were
// there; otherwise what failed, naming the folder.
std::string CreateFoldersOfFile(const std::string& path);
