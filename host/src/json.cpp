// The JSON library is header-only: its compiled part goes into this one file, and every
// other file includes only the headers it uses.
#include <boost/json/src.hpp>
