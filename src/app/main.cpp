#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = tav::ParseOptions(args, error);
  if (!options) {
    std::cerr << "tavrindo: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << tav::UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "tavrindo " << TAVRINDO_VERSION << "\n";
    return 0;
  }
  return tav::RunHeadless(*options, std::cout, std::cerr);
}
