/*
 * Turns the program's help texts into a manual page in roff. manPage() writes the sections in
 * order, taking the flags one by one from programFlags() and the other lists as finished --help
 * text. roffFromHelp() recovers the structure of that text from its layout alone: blank lines
 * separate, unindented lines form paragraphs, and indented runs are lists that writeList() splits
 * into terms and descriptions. Help text is escaped once and then guarded at the start of its
 * line, so that dashes, backslashes and leading dots print as themselves.
 */
#include "app/desktop/ManPage.h"

#include <map>
#include <sstream>
#include <vector>

#include "app/Flags.h"
#include "app/Program.h"
#include "app/SettingsHelp.h"

namespace nv {

namespace {

// A list entry is indented by this much at most; anything indented further continues the one above.
constexpr size_t kMaxEntryIndent = 4;

// A line of spaces only counts as indented by its whole length, so an indent equal to the size
// means blank; roffFromHelp() relies on this to end a list.
size_t indentOf(const std::string& line) {
  size_t n = line.find_first_not_of(' ');
  return n == std::string::npos ? line.size() : n;
}

// roff reads a backslash as an escape, '-' as a hyphen and a leading '.' or '\'' as a request.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  return out;
}

// An output line of roff: one starting with '.' or '\'' would be read as a request.
std::string roffLine(std::string line) {
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line = "\\&" + line;
  return line + "\n";
}

// Escaping comes first: the other way round, the backslash of the "\&" guard would itself be
// escaped and printed.
std::string textLine(const std::string& text) { return roffLine(escaped(text)); }

// Words of a term: placeholders (FILE, N, WxH, FILE.png) in italics, flags and command words in bold.
std::string formattedTerm(const std::string& term) {
  std::istringstream words(term);
  std::string out;
  for (std::string word; words >> word;) {
    if (!out.empty()) out += ' ';
    // Brackets and commas around a word stay outside the font change: "[FILE]," sets only FILE in
    // italics. A word made of nothing else, such as "[]", has no core and is written plain.
    size_t begin = word.find_first_not_of("[");
    size_t end = word.find_last_not_of("],");
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
      out += escaped(word);
      continue;
    }
    std::string core = word.substr(begin, end - begin + 1);
    bool placeholder = core[0] >= 'A' && core[0] <= 'Z';
    std::string font = core == "|" ? "" : placeholder ? "\\fI" : "\\fB";
    out += escaped(word.substr(0, begin)) + font + escaped(core) + (font.empty() ? "" : "\\fR") +
           escaped(word.substr(end + 1));
  }
  // Not textLine(): the words are escaped already, and a second pass would break the font codes.
  return roffLine(out);
}

// Where a block's descriptions start: the column most of its entries use.
size_t descriptionColumn(const std::vector<std::string>& block) {
  std::map<size_t, int> votes;
  for (const std::string& line : block) {
    size_t indent = indentOf(line);
    if (indent > kMaxEntryIndent) continue;
    size_t gap = line.find("  ", indent);
    // Without a gap of two spaces there is no description on this line, so a long term standing
    // alone does not vote.
    if (gap == std::string::npos) continue;
    size_t start = line.find_first_not_of(' ', gap);
    if (start != std::string::npos) ++votes[start];
  }
  size_t best = 0;
  int most = 0;
  for (auto& [column, count] : votes)
    if (count > most) best = column, most = count;
  return best;
}

void writeList(const std::vector<std::string>& block, std::string& out) {
  size_t column = descriptionColumn(block);
  for (const std::string& line : block) {
    size_t indent = indentOf(line);
    if (indent > kMaxEntryIndent) {
      out += textLine(line.substr(indent));
      continue;
    }
    size_t split = line.find("  ", indent);
    // A term as long as the column leaves one space before its description.
    if (split == std::string::npos && column > 0 && line.size() > column && line[column - 1] == ' ')
      split = column - 1;
    std::string term = line.substr(indent, split == std::string::npos ? std::string::npos : split - indent);
    // .TP takes the next line as the term and what follows as its indented description, so the
    // term must be exactly one output line.
    out += ".TP\n" + formattedTerm(term);
    if (split != std::string::npos) {
      size_t start = line.find_first_not_of(' ', split);
      if (start != std::string::npos) out += textLine(line.substr(start));
    }
  }
}

}  // namespace

std::string roffFromHelp(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  std::string out;
  bool inParagraph = false;
  size_t i = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    // Has to be tested first. A line of spaces only would otherwise reach the list branch, whose
    // inner loop takes no blank line, and i would never advance.
    if (line.find_first_not_of(' ') == std::string::npos) {
      inParagraph = false;
      ++i;
    } else if (indentOf(line) == 0) {
      // A line after a finished sentence starts a paragraph of its own.
      bool sentenceEnded =
          i > 0 && !lines[i - 1].empty() && (lines[i - 1].back() == '.' || lines[i - 1].back() == ':');
      // After a list or a blank line this also ends the indent of the last .TP entry.
      if (!inParagraph || sentenceEnded) out += ".PP\n";
      inParagraph = true;
      out += textLine(line);
      ++i;
    } else {
      // The whole run is gathered before writing, because the description column is voted on by
      // all its entries.
      std::vector<std::string> block;
      while (i < lines.size() && indentOf(lines[i]) > 0 && indentOf(lines[i]) < lines[i].size())
        block.push_back(lines[i++]);
      writeList(block, out);
      inParagraph = false;
    }
  }
  return out;
}

std::string manPage(const ManPageInfo& info) {
  std::string out = ".TH NOMVIA 6 \"" + info.date + "\" \"nomvia " + escaped(info.version) + "\" \"Games\"\n";
  out += ".SH NAME\nnomvia \\- food mini\\-games for young children\n";
  out += ".SH SYNOPSIS\n";
  const std::string usage = Program::usage(), usagePrefix = "usage: ";
  // Relies on usage() starting with the prefix, which is skipped unchecked. For "usage: nomvia
  // [flags]" the line break is at 21, and 21 - 7 = 14 characters remain.
  const std::string synopsis = usage.substr(usagePrefix.size(), usage.find('\n') - usagePrefix.size());
  const size_t space = synopsis.find(' ');
  out += ".B " + escaped(synopsis.substr(0, space)) + "\n";
  if (space != std::string::npos) out += textLine(synopsis.substr(space + 1));
  // Written as roff directly, without textLine(), so a dash, a backslash or a leading dot added
  // here must be escaped by hand.
  out +=
      ".SH DESCRIPTION\n"
      "Nomvia is a game for children from 3 to 7: a menu and five short food games (Feed the Food,\n"
      "Food Packer, Sandwich Tower, Matching Cards and Burger Maker) with coins, high scores and stars.\n"
      "Without flags it opens a window; Escape is the back key and F11 toggles full screen.\n";

  out += ".SH OPTIONS\n";
  // Flags skip roffFromHelp(): term and help come separately, so no column has to be guessed.
  for (const Flag& flag : programFlags()) {
    out += ".TP\n" + formattedTerm(flagTerm(flag));
    std::istringstream help(flagHelpText(flag));
    for (std::string line; std::getline(help, line);) out += textLine(line);
  }
  out += ".PP\n" + textLine(kFlagSpelling);
  out += ".SH SETTINGS\n" + roffFromHelp(settingsHelp());
  out += ".SH AUTOMATION SCRIPT\n" + roffFromHelp(Program::scriptHelp());
  out += ".SH EXIT STATUS\n" + roffFromHelp(Program::exitCodesHelp());
  out += ".SH ENVIRONMENT\n" + roffFromHelp(environmentHelp());
  out += ".SH FILES\n" + roffFromHelp(filesHelp());
  return out;
}

}  // namespace nv
