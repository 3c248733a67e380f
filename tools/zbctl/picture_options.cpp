#include "tools/zbctl/picture_options.h"

#include <QFile>
#include <cstdio>
#include <cstring>

namespace zbctl {

bool ReadPictureOption(const Args& args, std::size_t& i, PictureOptions& options,
                       std::string& error) {
    const std::string& option = args[i];
    if (option != "--plot" && option != "--plot-size") return false;
    if (i + 1 >= args.size()) {
        error = option + " wants a value";
        return true;
    }
    const std::string& value = args[++i];
    if (option == "--plot") {
        if (!zb::report::PictureFormatOf(value)) error = "plot: a file ending in .png or .svg";
        options.path = value;
    } else if (auto size = zb::report::ReadPictureSize(value)) {
        options.size = *size;
    } else {
        error = "plot size: WIDTHxHEIGHT in pixels, each 200 to 10000";
    }
    return true;
}

bool AsksForPicture(int argc, char** argv) {
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--plot")) return true;
    return false;
}

std::string ClaimPictureFile(const PictureOptions& options) {
    if (options.path.empty()) return "";
    QFile file(QString::fromStdString(options.path));
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write the picture " + options.path + ": " + file.errorString().toStdString();
    return "";
}

bool WritePicture(const std::string& subcommand, const PictureOptions& options,
                  const zb::report::Painting& paint) {
    if (options.path.empty()) return true;
    std::string why = zb::report::SavePicture(options.path, options.size, paint);
    if (why.empty()) return true;
    std::fprintf(stderr, "zbctl %s: %s\n", subcommand.c_str(), why.c_str());
    return false;
}

}  // namespace zbctl
