#pragma once
#include <string>

namespace sawfly {

// The content folder a program uses when no --content is given.
//
// An installed program finds its content beside itself: <prefix>/share/sawfly for
// <prefix>/bin/sawfly, wherever the prefix (or DESTDIR) put them and whatever the working
// directory. When that folder does not exist (a program run from its build tree), the
// source tree's content/ that it was built from is used. An installed folder that exists
// is always the one used, so a damaged install fails loudly instead of reading another
// copy.
std::string DefaultContentDir();

} // namespace sawfly
