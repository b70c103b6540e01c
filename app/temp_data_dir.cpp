/*
 * Ties a uniquely named folder's life to one object's.
 */
#include "app/temp_data_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace bb {

TempDataDir::TempDataDir(const std::string& purpose) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("bananabrawl-" + purpose + "-XXXXXX")).string();
  // mkdtemp writes the final name into pattern, so path_ is taken only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
  path_ = pattern;
}

TempDataDir::~TempDataDir() {
  std::error_code ignored;
  // Passing an error_code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bb
