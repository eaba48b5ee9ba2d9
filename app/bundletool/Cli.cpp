/*
 * Turns an argument list into an exit code and one of three jobs: print the usage, hand the key
 * and signing commands to RunSignCommand, or run a pack. For a pack, the whole list is read into
 * optionals before the source tree is opened, so a usage mistake returns 2 with nothing written.
 * PackageBuilder then loads the tree with its settings, the options that were given overwrite
 * those settings through Info(), and Build writes the package. Errors and warnings go to err, the
 * success line to out.
 */
#include "app/bundletool/Cli.h"
#include "app/bundletool/Sign.h"

#include <charconv>
#include <optional>

#include "app/bundletool/PackageBuilder.h"
#include "engine/base/Debug.h"

namespace bundletool {

namespace {

constexpr const char* Usage =
    "usage: bundletool pack SRC OUT [options]\n"
    "       bundletool keygen PUBLIC_KEY_FILE PRIVATE_KEY_FILE\n"
    "       bundletool sign BUNDLE OUT --key PRIVATE_KEY_FILE\n"
    "       bundletool --help\n"
    "\n"
    "Packs the source tree SRC (a folder mirroring Assets/AssetsPackage/, with an optional bundles.json at its\n"
    "top) into the package folder OUT: OUT/AssetBundles is replaced by the bundles, the manifest bundle KRVDOP,\n"
    "the asset-map bundle, the bundle-name list KeyWujiangName.bytes and the build text files.\n"
    "\n"
    "options (each overrides the \"package\" part of bundles.json):\n"
    "  --rules FILE              read the bundle rules from FILE instead of SRC/bundles.json\n"
    "  --package-name NAME       package_name.bytes (default TEST)\n"
    "  --app-version VERSION     app_version.bytes (default 1.0.0)\n"
    "  --res-version VERSION     res_version.bytes (default 1.0.0)\n"
    "  --region REGION           package_region.bytes (default \"default\")\n"
    "  --server-url URL          also write AssetBundleServerUrl.txt (test packages; end it with \"/\")\n"
    "  --encoding none|strategy1 store the copied files encoded (default none)\n"
    "  --name-map-split N        strand count of the bundle-name list codec (default 4)\n"
    "  --name-map-start S        start position of the bundle-name list codec (default 1)\n"
    "\n"
    "keygen writes a new key pair as two key texts (the public one is the client's luaPublicKey setting);\n"
    "sign writes OUT, the signed Lua bundle container of BUNDLE.\n"
    "\n"
    "exit codes: 0 done, 1 the pack failed, 2 bad usage\n";

// from_chars has to stop exactly at the end of the text, so "4x", " 4", "+4", an empty string and
// a number too large for int all give none. "-1" parses: there is no range check here.
std::optional<int> ParseInt(const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << Usage;
        return 0;
    }
    // Both commands get the full list, command word included, and their result is the exit code.
    if (args[0] == "keygen" || args[0] == "sign") return RunSignCommand(args, out, err);
    if (args[0] != "pack") {
        err << "bundletool: unknown command '" << args[0] << "'\n" << Usage;
        return 2;
    }
    std::vector<std::string> positional;
    std::optional<std::string> rules, name, app, res, region, url, encoding;
    std::optional<int> split, start;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // rfind limited to position 0 is a prefix test. Only two dashes mark an option, so "-x" is
        // taken as a path.
        if (a.rfind("--", 0) != 0) {
            positional.push_back(a);
            continue;
        }
        // Every pack option takes a value, so this check comes before the name is looked at: an
        // unknown option in last place is reported as lacking a value.
        if (i + 1 >= args.size()) {
            err << "bundletool: option " << a << " needs a value\n";
            return 2;
        }
        // The next argument is the value whatever it looks like: in "--rules --region x",
        // "--region" becomes the rules file and x a path. When an option is repeated, the last
        // value wins.
        const std::string& v = args[++i];
        if (a == "--rules") rules = v;
        else if (a == "--package-name") name = v;
        else if (a == "--app-version") app = v;
        else if (a == "--res-version") res = v;
        else if (a == "--region") region = v;
        else if (a == "--server-url") url = v;
        else if (a == "--encoding") encoding = v;
        else if (a == "--name-map-split" || a == "--name-map-start") {
            const auto n = ParseInt(v);
            if (!n) {
                err << "bundletool: " << a << " needs an integer, not '" << v << "'\n";
                return 2;
            }
            (a == "--name-map-split" ? split : start) = n;
        } else {
            err << "bundletool: unknown option " << a << "\n";
            return 2;
        }
    }
    // Counted after the loop because paths and options may be mixed in any order.
    if (positional.size() != 2) {
        err << "bundletool: pack needs SRC and OUT\n" << Usage;
        return 2;
    }
    // Checked here so that the assignment to info.encoding below can treat everything but
    // "strategy1" as "none".
    if (encoding && *encoding != "none" && *encoding != "strategy1") {
        err << "bundletool: --encoding must be none or strategy1\n";
        return 2;
    }

    // The engine console would otherwise interleave its own copy of warnings with ours.
    engine::LogCapture quiet;
    try {
        PackageBuilder builder = PackageBuilder::FromSourceTree(positional[0], rules);
        PackageInfo& info = builder.Info();
        // Unset optionals leave the loaded settings alone; an option given as an empty string
        // still overwrites.
        if (name) info.packageName = *name;
        if (app) info.appVersion = *app;
        if (res) info.resVersion = *res;
        if (region) info.packageRegion = *region;
        if (url) info.serverUrl = *url;
        if (encoding) info.encoding = *encoding == "strategy1" ? Encoding::Stategy1 : Encoding::None;
        if (split) info.nameMapSplitCount = *split;
        if (start) info.nameMapSplitStartPos = *start;
        const PackResult result = builder.Build(positional[1]);
        // Warnings do not change the exit code: a pack with skipped assets still returns 0.
        for (const std::string& w : result.warnings) err << "bundletool: warning: " << w << "\n";
        // The count includes the asset-map bundle but not the manifest bundle, so two bundles of
        // assets print as 3.
        out << "packed " << result.bundles.size() << " bundles into " << result.bundleFolder.string() << "\n";
        return 0;
    } catch (const PackError& e) {
        err << "bundletool: " << e.what() << "\n";
        // Errors that are not PackError, such as a failed allocation, end in the same message form
        // and exit code instead of leaving RunCli.
        return 1;
    } catch (const std::exception& e) {
        err << "bundletool: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace bundletool
