#pragma once

// The options check and monitor --summary share for their report: its format and its picture.

#include <QSize>
#include <functional>
#include <string>

#include "tools/report/picture.h"
#include "tools/zbctl/subcommands.h"

namespace zbctl {

struct ReportOptions {
    bool json = false;  // --format json: one JSON document on the standard output
    std::string plot;   // --plot FILE.png|FILE.svg
    QSize plotSize = zb::report::kDefaultPictureSize;  // --plot-size WIDTHxHEIGHT
};

// When args[i] is --format, --plot or --plot-size, takes it and its value (i moves onto the
// value) and returns true; `error` says what is wrong with the value, if anything.
bool ReadReportOption(const Args& args, std::size_t& i, ReportOptions& options, std::string& error);

// True when the arguments ask for a picture: the program then needs the GUI application.
bool AsksForPicture(int argc, char** argv);

// Creates the picture's file before anything else is done, so that a place that cannot be
// written is told at once; "" when it can be.
std::string ClaimPictureFile(const ReportOptions& options);

// Writes the picture when one was asked for; says why on the error output when it cannot.
// Returns false then.
bool WritePicture(const std::string& subcommand, const ReportOptions& options,
                  const zb::report::Painting& paint);

}  // namespace zbctl
