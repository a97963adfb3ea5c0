// The results as the layers reach them, so that no layer reads the results file's code.
#pragma once

#include <cstdint>
#include <string>

// The byte every byte of the results file is XORed with; the web page's store reads and
// writes the file its player imports or exports with it.
uint8_t ResultsFileMask();
// The results file was replaced from outside (a file the player imported): the table shown
// is the new file's from now on.
void ReloadResults();
// The current level's table as one line of text ("1. NoName 100; ... Fox: 9"), names in
// Windows-1252 as the table keeps them; empty when the level has no table.
std::string Top10Text();
// Makes path the results file of this run (the lock taken at start-up stays as it was):
// for the layers' tests, which keep their files in folders of their own.
void UseResultsFile(const std::string& path);
