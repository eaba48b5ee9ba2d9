#pragma once
// The bundletool command line; main() is a call of RunCli.
//   bundletool pack SRC OUT [options]    packs the source tree SRC into the package folder OUT (OUT/AssetBundles)
//   bundletool --help
// Exit codes: 0 done, 1 the pack failed (the message names why), 2 bad usage.

#include <ostream>
#include <string>
#include <vector>

namespace bundletool {

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bundletool
