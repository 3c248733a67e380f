#pragma once

// The picture check and monitor --summary draw on request.

#include <QSize>
#include <string>

#include "tools/report/picture.h"
#include "tools/zbctl/subcommands.h"

namespace zbctl {

struct PictureOptions {
    std::string path;                              // --plot FILE.png|FILE.svg
    QSize size = zb::report::kDefaultPictureSize;  // --plot-size WIDTHxHEIGHT
};

// When args[i] is --plot or --plot-size, takes it and its value (i moves onto the value) and
// returns true; `error` says what is wrong with the value, if anything.
bool ReadPictureOption(const Args& args, std::size_t& i, PictureOptions& options,
                       std::string& error);

// True when the arguments ask for a picture: the program then needs the GUI application.
bool AsksForPicture(int argc, char** argv);

// Creates the picture's file before anything else is done, so that a place that cannot be
// written is told at once; "" when it can be (or no picture is asked for).
std::string ClaimPictureFile(const PictureOptions& options);

// Writes the picture when one was asked for; says why on the error output when it cannot.
// Returns false then.
bool WritePicture(const std::string& subcommand, const PictureOptions& options,
                  const zb::report::Painting& paint);

}  // namespace zbctl
