#pragma once
/// What a page's address may ask of the web build, as the command line does on the desktop:
///
///     index.html?scene=2&level=17&seed=1&autoplay&log-level=info
///
/// scene, level and seed take whole numbers in the command line's ranges, autoplay takes no
/// value (or 1/true), log-level one of the log's levels. A name the page does not know, or a
/// value out of range, is refused with one line and left out: the game still starts.
#include <string>
#include <string_view>
#include <vector>

#include "app/run_options.h"

namespace bb {

struct PageOptions {
  RunOptions options;
  /// One line for each part of the query left out, saying why.
  std::vector<std::string> refused;
};

/// The options of a query string (`location.search`, with or without its leading "?").
PageOptions ParsePageQuery(std::string_view query);

}  // namespace bb
