// The gumbo functions the web library calls (NodeTree.cpp, HtmlTreeModel.cpp), defined here to
// forward to gumbo opened on first use: see GumboLibrary.h.
//
// Each function finds its gumbo counterpart once (any thread). When gumbo cannot be opened,
// parsing gives no output (the caller reports that HTML cannot be parsed), every name is an
// unknown tag and the log says why once.
#include "scripter/web/GumboLibrary.h"

#include "core/LazyLibrary.h"

namespace {

// The name the system's gumbo is opened by: the interface version the build compiled against.
constexpr char kLibraryName[] = "libgumbo.so.1";

// gumbo's own function of the given name, of the type of ours.
template <typename F> F real(F ours, const char* name)
{
  return lazyFunction<kLibraryName>(ours, name);
}

} // namespace

const GumboOptions* gumboDefaultOptions()
{
  static const auto* options =
      static_cast<const GumboOptions*>(lazyLibrary<kLibraryName>().symbol("kGumboDefaultOptions"));
  return options;
}

GumboOutput* gumbo_parse_with_options(const GumboOptions* options, const char* buffer, size_t length)
{
  static const auto function = real(&gumbo_parse_with_options, "gumbo_parse_with_options");
  return function ? function(options, buffer, length) : nullptr;
}

const char* gumbo_normalized_tagname(GumboTag tag)
{
  static const auto function = real(&gumbo_normalized_tagname, "gumbo_normalized_tagname");
  return function ? function(tag) : "";
}

void gumbo_tag_from_original_text(GumboStringPiece* text)
{
  static const auto function = real(&gumbo_tag_from_original_text, "gumbo_tag_from_original_text");
  if (function)
    function(text);
}

GumboTag gumbo_tagn_enum(const char* name, unsigned int length)
{
  static const auto function = real(&gumbo_tagn_enum, "gumbo_tagn_enum");
  return function ? function(name, length) : GUMBO_TAG_UNKNOWN;
}
