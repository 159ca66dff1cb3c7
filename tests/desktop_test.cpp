/*
 * Holds the generated manual page against the program's own help text and flag table, and the
 * drawn icon against a few telling pixels. Help and page are both reduced by shownWords to plain
 * word lists, so wording and order are compared without layout, while the roff markup is checked
 * separately by exact fragments. The icon checks need an emoji font to draw with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Flags.h"
#include "app/Program.h"
#include "app/desktop/Icon.h"
#include "app/desktop/ManPage.h"

namespace nv {
namespace {

// The words a reader of the manual page sees, in order: requests dropped, escapes undone.
std::string shownWords(const std::string& roff) {
  std::string text;
  std::istringstream in(roff);
  for (std::string line; std::getline(in, line);) {
    // A request line shows nothing except for .B and .I, whose argument is printed text; substr(3)
    // takes off the request and its space. Section headings therefore drop out of the comparison.
    if (!line.empty() && line[0] == '.') {
      if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0) text += line.substr(3) + " ";
      continue;
    }
    text += line + " ";
  }
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      plain += text[i];
    } else if (text.compare(i, 3, "\\fB") == 0 || text.compare(i, 3, "\\fI") == 0 ||
               text.compare(i, 3, "\\fR") == 0) {
      // Two here and one from the loop step over the three characters of a font change.
      i += 2;
    } else if (text.compare(i, 2, "\\-") == 0) {
      plain += '-', ++i;
    } else if (text.compare(i, 2, "\\e") == 0) {
      plain += '\\', ++i;
    } else if (text.compare(i, 2, "\\&") == 0) {
      ++i;
    } else {
      plain += text[i];
    }
  }
  // Rejoining with single spaces makes line breaks and column padding count for nothing, and the
  // space after the last word keeps a match from ending inside a longer word.
  std::istringstream words(plain);
  std::string out;
  for (std::string word; words >> word;) out += word + " ";
  return out;
}

TEST(ManPage, SaysEveryWordOfTheHelpInItsOrder) {
  const std::string help = Program::usage();
  const std::string page = manPage({"9.8.7", "2030-01-02"});
  EXPECT_EQ(page.rfind(".TH NOMVIA 6 \"2030-01-02\" \"nomvia 9.8.7\"", 0), 0u) << page.substr(0, 80);
  // The first help line is left out. The rest must appear in the page as one unbroken run, so a
  // word lost, added or moved within it fails the test.
  std::string helpWords = shownWords(help.substr(help.find('\n') + 1));
  std::string pageWords = shownWords(page);
  EXPECT_NE(pageWords.find(helpWords), std::string::npos) << "help: " << helpWords << "\npage: " << pageWords;
  EXPECT_NE(page.find(".SH SYNOPSIS\n.B nomvia\n[flags]\n"), std::string::npos);
}

TEST(ManPage, EveryFlagIsAnOptionAndTheScriptAndExitCodesHaveSectionsOfTheirOwn) {
  const std::string page = manPage({"1", "2000-01-01"});
  std::vector<size_t> at;
  for (const char* heading : {".SH OPTIONS\n", ".SH SETTINGS\n", ".SH AUTOMATION SCRIPT\n",
                              ".SH EXIT STATUS\n", ".SH ENVIRONMENT\n", ".SH FILES\n"})
    at.push_back(page.find(heading));
  // A heading that is not found gives npos, the largest size_t: before a found one it breaks the
  // sort order, and at the end the second condition catches it.
  ASSERT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << page;
  for (const Flag& flag : programFlags()) {
    SCOPED_TRACE(flag.name);
    std::string term = "\\fB";
    for (char c : std::string(flag.name)) term += c == '-' ? std::string("\\-") : std::string(1, c);
    term += "\\fR";
    if (*flag.placeholder) term += std::string(" \\fI") + flag.placeholder + "\\fR";
    const size_t entry = page.find(".TP\n" + term + "\n");
    // A missing flag gives npos, which passes this line but fails the next, so an entry has to lie
    // between the OPTIONS and SETTINGS headings.
    EXPECT_GT(entry, at[0]);
    EXPECT_LT(entry, at[1]);
  }
  EXPECT_NE(page.find(".SH EXIT STATUS\n.PP\nExit codes: 0 done"), std::string::npos);
}

TEST(ManPage, EntriesBecomeTaggedParagraphsAndRoffCharactersAreEscaped) {
  struct Case {
    const char* what;
    const char* help;
    const char* expected;
  };
  // In the drag row a single space parts term and text, but both descriptions start at offset 19;
  // a split that looked only for wider gaps would miss it.
  const Case cases[] = {
      {"a flag with its value and a continued description",
       "  --data-dir DIR   where it lives\n                   (default here)\n",
       ".TP\n\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR\nwhere it lives\n(default here)\n"},
      {"a term that fills its column up to one space",
       "  frames N         run N frames\n  drag A B [STEPS] down on A\n",
       ".TP\n\\fBdrag\\fR \\fIA\\fR \\fIB\\fR [\\fISTEPS\\fR]\ndown on A\n"},
      {"a text line that roff would read as a request", "'#' starts a comment\n.hidden\n",
       ".PP\n\\&'#' starts a comment\n\\&.hidden\n"},
      {"a backslash", "  --path P   C:\\games\n", "C:\\egames\n"},
      {"a sentence after a finished one starts a paragraph", "One.\nTwo\nthree.\n",
       ".PP\nOne.\n.PP\nTwo\nthree.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string roff = roffFromHelp(c.help);
    EXPECT_NE(roff.find(c.expected), std::string::npos) << roff;
  }
}

TEST(DesktopIcon, IsTheBurgerOnTheSkyWithRoundedSeeThroughCorners) {
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    Picture icon;
    ASSERT_TRUE(drawIcon(size, icon)) << "the emoji font is needed";
    // The pixel positions below are worked out from size, so a picture of other dimensions must
    // stop the test here.
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    auto alpha = [&](int x, int y) { return icon.at(x, y) >> 24; };
    // At 16 px the corner's curve still grazes its outermost pixel.
    EXPECT_LT(alpha(0, 0), 32u);
    EXPECT_LT(alpha(size - 1, size - 1), 32u);
    EXPECT_EQ(alpha(size / 2, 0), 255u);
    EXPECT_EQ(alpha(size / 2, size / 2), 255u);
    // The sky behind the burger at the top edge, the burger's bun in the middle.
    const std::uint32_t sky = icon.at(size / 2, 0) & 0xffffff,
                        middle = icon.at(size / 2, size / 2) & 0xffffff;
    // Red is in bits 16 to 23 and blue in the lowest byte. Comparing the two channels avoids
    // pinning exact colours.
    EXPECT_GT(sky & 0xff, (sky >> 16) & 0xff) << std::hex << sky;
    EXPECT_GT((middle >> 16) & 0xff, middle & 0xff) << std::hex << middle;
  }
  Picture large;
  ASSERT_TRUE(drawIcon(256, large));
  int partly = 0;
  // Counts pixels that are neither clear nor solid; corners cut with a hard edge would leave none.
  for (std::uint32_t pixel : large.pixels) partly += (pixel >> 24) > 0 && (pixel >> 24) < 255;
  EXPECT_GT(partly, 0) << "the corners are smooth";
}

}  // namespace
}  // namespace nv
