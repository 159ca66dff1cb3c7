#pragma once
#include <string>

namespace nv {

// The one whole-number reader for flags, script lines and settings: the whole word, decimal digits
// with an optional leading '-', and within [min, max].
bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out);

// A decimal number written as a word: finite, no hex, "inf" or "nan" spellings, no edge spaces.
bool parseDecimal(const std::string& text, double& out);

// The one rule for links, used where a setting is read and where a link is opened: https (any
// case), a host, and nothing a shell or a browser could read as more than one link.
bool isPlainHttpsLink(const std::string& url);

// Outside text made safe for a message on the terminal: control bytes and broken UTF-8 shown as
// \xNN (\t, \n, \r as themselves escaped), and at most `maxBytes` bytes of it kept, the middle
// given up ("…") so both ends, where a reason usually sits, still show.
std::string printableText(const std::string& text, size_t maxBytes = 120);

// Outside text in double quotes for a message, a quote or a backslash in it escaped with a
// backslash, so the message shows where the text ends.
std::string quotedText(const std::string& text);

}  // namespace nv
