// The language catalogues: the .po reader, the lookup and its English fallback, every catalogue
// complete, the choice from the system, the store and the config file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "fresh_process.h"
#include "games/matchingcards/MatchingCardsGame.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/Speech.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Config.h"
#include "platform/text/PoFile.h"
#include "platform/text/Translation.h"
#include "shell/GameTable.h"
#include "shell/Languages.h"
#include "shell/ParentSettings.h"
#include "shell/ParentalGate.h"
#include "shell/SceneNames.h"
#include "shell/VoiceLines.h"
#include "shell/Words.h"

namespace {

using nv::PoFile;
using nv::Translation;

// Catalogues made up for a test; the game's own are put back afterwards.
class TranslationTest : public ::testing::Test {
 protected:
  // Translation is used through static calls, so a catalogue installed or a language chosen in one
  // test would still be there in the next. Installing the real catalogues on the way in as well as
  // on the way out means a test does not depend on which one ran before it.
  void SetUp() override {
    nv::testing::freshProcess();
    Translation::install(languages::Catalogues());
  }
  void TearDown() override {
    Translation::install(languages::Catalogues());
    Translation::resetForTests();
  }
};

TEST(PoFile, ReadsEntriesContinuedStringsEscapesAndTheHeader) {
  // The sample packs one entry per rule of the reader: the empty msgid whose msgstr is the header,
  // a msgstr continued on a second line, escaped quotes and newlines, an empty translation, a
  // fuzzy one, and a retired one behind "#~". The two pieces "Spiel " and "verlassen?" are joined
  // with nothing between them, so the blank has to stand inside the first piece.
  const char* text =
      "# a translator's comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Language: de\\n\"\n"
      "\"X-Voice: de+f3\\n\"\n"
      "\n"
      "#: src/shell/MenuScene.cpp\n"
      "msgid \"Leave the game?\"\n"
      "msgstr \"Spiel \"\n"
      "\"verlassen?\"\n"
      "\n"
      "msgid \"Say \\\"hi\\\"\\n\"\n"
      "msgstr \"Sag \\\"hallo\\\"\\n\"\n"
      "\n"
      "msgid \"Untranslated\"\n"
      "msgstr \"\"\n"
      "\n"
      "#, fuzzy\n"
      "msgid \"Guessed\"\n"
      "msgstr \"Geraten\"\n"
      "#~ msgid \"Old\"\n"
      "#~ msgstr \"Alt\"\n";
  PoFile po = PoFile::parse(text, "de.po");
  // The message after << is built only when the expectation fails, so problems[0] is not read
  // while the list is empty. The same form is used throughout these tests.
  EXPECT_TRUE(po.problems.empty()) << po.problems[0];
  EXPECT_EQ(po.header["Language"], "de");
  EXPECT_EQ(po.header["X-Voice"], "de+f3");
  EXPECT_EQ(po.entries["Leave the game?"], "Spiel verlassen?");
  EXPECT_EQ(po.entries["Say \"hi\"\n"], "Sag \"hallo\"\n");
  // Absence is tested with count, because operator[] on a map would insert an empty string and
  // could not tell "missing" from "present but empty".
  EXPECT_EQ(po.entries.count("Untranslated"), 0u) << "an empty msgstr shows the English";
  EXPECT_EQ(po.entries.count("Guessed"), 0u) << "a fuzzy entry is not trusted";
  EXPECT_EQ(po.fuzzy["Guessed"], "Geraten");
  EXPECT_EQ(po.entries.count("Old"), 0u);
  // ids holds msgids in file order whether or not they have a usable translation: the empty and
  // the fuzzy entry are in it, while the header's empty msgid and the "#~" entry are not. The
  // catalogue checks further down compare against the template through this list.
  EXPECT_EQ(po.ids, (std::vector<std::string>{"Leave the game?", "Say \"hi\"\n", "Untranslated", "Guessed"}));
}

TEST(PoFile, ReadsWindowsLineEndsAndAByteOrderMark) {
  // The three bytes of the mark sit directly in front of the first msgid, so a reader that kept
  // them would not recognise that keyword and would lose "Yes". Each line also ends in \r\n, and
  // the \r must not be taken for something after the closing quote.
  PoFile po = PoFile::parse(
      "\xEF\xBB\xBFmsgid \"Yes\"\r\nmsgstr \"Ja\"\r\n\r\nmsgid \"No\"\r\nmsgstr \"Nein\"\r\n", "de.po");
  EXPECT_TRUE(po.problems.empty()) << po.problems[0];
  EXPECT_EQ(po.entries["Yes"], "Ja");
  EXPECT_EQ(po.entries["No"], "Nein");
}

TEST(PoFile, NamesEachBrokenLineAndKeepsTheEntriesAroundIt) {
  struct Case {
    const char* broken;
    const char* why;
  } cases[] = {
      {"msgid \"A\"\nmsgstr \"a\\q\"\n", "de.po:5: unknown escape \\q"},
      {"msgid \"A\"\nmsgstr a\n", "de.po:5: expected a string in double quotes"},
      {"msgid \"A\"\nmsgstr \"a\" \"b\"\n", "de.po:5: a double quote inside a string"},
      {"msgid \"A\"\nmsgstr \"a\\\"\n", "de.po:5: the string ends in a lone backslash"},
      {"msgid \"A\"\nmsgid_plural \"As\"\nmsgstr[0] \"a\"\n", "de.po:5: msgid_plural is not used"},
      {"msgid \"A\"\nmsgstr \"a\"\nmsgstr \"b\"\n", "de.po:6: a second msgstr for one msgid"},
      {"msgstr \"a\"\n", "de.po:4: msgstr without a msgid before it"},
      {"\"stray\"\n", "de.po:4: a string that continues nothing"},
      {"msgid \"A\"\n", "de.po:4: msgid without msgstr"},
      {"msgid \"A\"\nmsgstr \"a\"\nhello\n", "de.po:6: unknown line \"hello\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broken);
    std::string text =
        std::string("msgid \"Yes\"\nmsgstr \"Ja\"\n\n") + c.broken + "\nmsgid \"No\"\nmsgstr \"Nein\"\n";
    PoFile po = PoFile::parse(text, "de.po");
    ASSERT_FALSE(po.problems.empty());
    // rfind with position 0 can match only at the start, so this asks whether the first problem
    // begins with the expected words; the message may go on after them.
    EXPECT_EQ(po.problems[0].rfind(c.why, 0), 0u) << po.problems[0];
    // One entry stands before the broken piece and one after it. Both must survive, so the reader
    // has to pick up again at the next msgid and not give up at the first problem.
    EXPECT_EQ(po.entries["Yes"], "Ja");
    EXPECT_EQ(po.entries["No"], "Nein");
  }
}

TEST_F(TranslationTest, LooksUpTextsAndFallsBackToTheEnglish) {
  nv::Log::setQuiet(true);
  Translation::install({{"de",
                         "msgid \"Yes\"\nmsgstr \"Ja\"\n\n"
                         "msgid \"What is %d + %d?\"\nmsgstr \"Was ist %d + %d?\"\n\n"
                         "msgid \"+%d sec\"\nmsgstr \"+%d Sek.\"\n\n"
                         "msgid \"%d min\"\nmsgstr \"min\"\n\n"  // a place lost: not used
                         "msgid \"What is %s plus %s?\"\nmsgstr \"Wie viel ist %s plus %s?\"\n\n"
                         "msgid \"Not quite: %s\"\nmsgstr \"Nicht ganz: %s\"\n\n"
                         "msgid \"four\"\nmsgstr \"vier\"\n\n"
                         "msgid \"seven\"\nmsgstr \"sieben\"\n\n"
                         "msgid \"Only %s\"\nmsgstr \"Nur %d\"\n\n"  // a number for a text: not used
                         "msgid \"%s\"\nmsgstr \"[%s]\"\n\n"         // no text of its own: not used
                         "msgid \"Empty\"\nmsgstr \"\"\n"}});
  ASSERT_TRUE(Translation::choose("de_DE.UTF-8"));
  // A text is looked up whole first and then against the entries with places: "What is 4 + 3?"
  // fits "What is %d + %d?", and 4 and 3 are put into the German. What a %s catches is itself
  // looked up, so "four" becomes "vier", and "Not quite: %s" can hold a whole question that is
  // translated in turn. The first %s takes as little as it can: in "four plus seven plus seven" it
  // gets "four", and the rest, "seven plus seven", has no entry and stays English.
  struct Case {
    std::string english, shown;
  } cases[] = {
      {"Yes", "Ja"},
      {"What is 4 + 3?", "Was ist 4 + 3?"},
      {"What is 12 + -3?", "Was ist 12 + -3?"},
      {"+5 sec", "+5 Sek."},
      {"What is 4 + ?", "What is 4 + ?"},  // no number where one belongs
      {"+5 sec!", "+5 sec!"},
      {"15 min", "15 min"},  // the entry that dropped its place shows in English
      {"Empty", "Empty"},
      {"Not in the catalogue", "Not in the catalogue"},
      {"12.50", "12.50"},
      {"", ""},
      {"What is four plus seven?", "Wie viel ist vier plus sieben?"},
      {"What is four plus eight?", "Wie viel ist vier plus eight?"},  // a word with no entry stays
      {"What is four plus seven plus seven?", "Wie viel ist vier plus seven plus seven?"},
      {"Not quite: What is seven plus four?", "Nicht ganz: Wie viel ist sieben plus vier?"},
      {"What is  plus four?", "What is  plus four?"},  // no text where one belongs
      {"Only four", "Only four"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Translation::shown(c.english), c.shown);
    EXPECT_EQ(Translation::shownIn("en", c.english), c.english);
  }
}

// Only the headers are read at install; a catalogue's entries, and its broken lines, when it is
// first chosen or looked up.
TEST_F(TranslationTest, ReadsACataloguesEntriesWhenItsLanguageIsFirstUsed) {
  // Quiet does not keep log events out of PlatformEvents: the counts below rely on them arriving
  // there.
  nv::Log::setQuiet(true);
  const std::string header =
      "msgid \"\"\nmsgstr \"\"\n\"X-Language-Name: Deutsch\\n\"\n\"X-Voice: de+f3\\n\"\n\n";
  const std::string entries = "msgid \"Yes\"\nmsgstr \"Ja\"\n\nmsgid \"No\"\nbroken\n";
  // The third row puts the header behind the entries and the broken line, and its name and voice
  // must still be found at install. The last row cuts one of the two closing newlines, so the text
  // ends right after the header; it has no entries and nothing broken, hence no log and "Yes" left
  // in English.
  struct Case {
    const char* name;
    std::string po;
    bool byChoice;  // else first looked up in that language
  } cases[] = {
      {"header first, chosen", header + entries, true},
      {"header first, looked up", header + entries, false},
      {"header after an entry", entries + "\n" + header, true},
      {"header alone, no blank line after it", header.substr(0, header.size() - 1), true},
  };
  auto logs = [] {
    int n = 0;
    for (auto& e : nv::PlatformEvents::pending()) n += e["type"] == "log";
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // logs() counts what is still pending, so events left by the row before would be added to this
    // one's.
    nv::PlatformEvents::clear();
    Translation::install({{"de", c.po}});
    // One installed catalogue makes two languages because English is listed as well; the catalogue
    // is at index 1.
    ASSERT_EQ(Translation::languages().size(), 2u);
    EXPECT_EQ(Translation::languages()[1].name, "Deutsch");
    EXPECT_EQ(Translation::languages()[1].voice, "de+f3");
    EXPECT_EQ(logs(), 0);
    const bool hasEntries = c.po.find("Yes") != std::string::npos;
    if (c.byChoice) {
      ASSERT_TRUE(Translation::choose("de"));
      // The single log comes from the line "broken" after msgid "No". Its arriving now, and not at
      // install, shows when the entries were read.
      EXPECT_EQ(logs(), hasEntries ? 1 : 0);
      EXPECT_EQ(Translation::shown("Yes"), hasEntries ? "Ja" : "Yes");
    } else {
      EXPECT_EQ(Translation::shownIn("de", "Yes"), "Ja");
      EXPECT_EQ(logs(), 1);
      EXPECT_EQ(Translation::shownIn("de", "Yes"), "Ja");
      EXPECT_EQ(logs(), 1) << "read once";
    }
    // Leaves German before the next row installs its own "de", so that each row starts with a
    // catalogue that is not the one in use.
    Translation::choose("en");
  }
}

TEST_F(TranslationTest, MatchesLocaleNamesToCatalogues) {
  Translation::install(languages::Catalogues());
  // Case, an encoding after the dot, a modifier after the @ and a hyphen for the underscore make
  // no difference. A region without a catalogue falls back to its language (de_AT to de), and
  // Portuguese of any form listed here gets the one there is, pt_BR. An unknown name gives an
  // empty string and not "en", so the caller can go on to its next choice.
  struct Case {
    const char* wanted;
    const char* code;
  } cases[] = {
      {"de", "de"},       {"de_DE.UTF-8", "de"}, {"de_AT", "de"},
      {"DE-de", "de"},    {"pt-BR", "pt_BR"},    {"pt_BR.utf8", "pt_BR"},
      {"pt_PT", "pt_BR"}, {"pt", "pt_BR"},       {"fr_CA@euro", "fr"},
      {"en_GB", "en"},    {"C", "en"},           {"POSIX", "en"},
      {"C.UTF-8", "en"},  {"xx_YY", ""},         {"", ""},
      {"tr_TR", "tr"},    {"nl_BE", "nl"},       {"pl", "pl"},
      {"it_CH", "it"},    {"es_MX", "es"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    EXPECT_EQ(Translation::match(c.wanted), c.code);
  }
  Translation::setSystemLanguages({"xx", "C", "de"});
  EXPECT_EQ(Translation::systemChoice(), "en") << "the first one known wins; C means English";
  Translation::setSystemLanguages({"gd_GB", "nl_NL.UTF-8"});
  EXPECT_EQ(Translation::systemChoice(), "nl");
  Translation::setSystemLanguages({});
  EXPECT_EQ(Translation::systemChoice(), "en");
}

TEST_F(TranslationTest, ReadsTheSystemsLanguagesFromTheEnvironment) {
  // LANGUAGE is a list separated by colons, tried from the left: in "xx:pl" the unknown xx is
  // passed over. A variable set to the empty string counts as not set, which is why LC_ALL "" lets
  // LANG decide, while LC_ALL "tr_TR" wins over LANG "de_DE".
  struct Case {
    const char *language, *lcAll, *lang, *code;
  } cases[] = {
      {"it:de", "", "fr_FR.UTF-8", "it"},
      {"", "", "fr_FR.UTF-8", "fr"},
      {"xx:pl", "", "de_DE", "pl"},
      {"", "tr_TR", "de_DE", "tr"},
      {"", "", "", "en"},
      // Under the C locale, or none, LANGUAGE is not read.
      {"de", "", "C", "en"},
      {"de", "", "POSIX", "en"},
      {"de", "C", "fr_FR.UTF-8", "en"},
      {"de", "", "", "en"},
      {"", "", "C", "en"},
  };
  // LC_MESSAGES has no column in the table, but it ranks above LANG, so it is unset for each row;
  // a value from the machine running the test would otherwise decide the result. It is saved here
  // with the rest.
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::string> saved;
  // The one-byte string "\x01" marks a variable that was not set at all, as an empty string is a
  // value a variable may really have. The loop at the end unsets the marked ones and writes the
  // others back.
  for (const char* n : names) saved.push_back(std::getenv(n) ? std::getenv(n) : std::string("\x01"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + "|" + c.lcAll + "|" + c.lang);
    ::setenv("LANGUAGE", c.language, 1);
    ::setenv("LC_ALL", c.lcAll, 1);
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(Translation::systemChoice(), c.code);
  }
  for (size_t i = 0; i < saved.size(); ++i)
    if (saved[i] == "\x01") ::unsetenv(names[i]);
    else ::setenv(names[i], saved[i].c_str(), 1);
}

// Every msgid of the template, in file order.
std::vector<std::string> templateIds() {
  // The path starts at the source directory fixed at build time, so the test does not depend on
  // where it is run from. A file that cannot be opened gives an empty text and so an empty list.
  std::ifstream in(std::string(NOMVIA_SOURCE_DIR) + "/po/nomvia.pot");
  std::stringstream text;
  text << in.rdbuf();
  PoFile pot = PoFile::parse(text.str(), "nomvia.pot");
  EXPECT_TRUE(pot.problems.empty()) << pot.problems[0];
  return pot.ids;
}

TEST(Catalogues, EveryLanguageTranslatesEveryTextWithTheSamePlaces) {
  const std::vector<std::string> ids = templateIds();
  ASSERT_FALSE(ids.empty());
  // The languages are written out here on purpose: a catalogue that drops out of the build, or a
  // new one, fails the comparison at the end until this set is changed too.
  const std::set<std::string> wanted = {"es", "fr", "de", "pt_BR", "it", "nl", "pl", "tr"};
  std::set<std::string> found;
  for (const Translation::Source& source : languages::Catalogues()) {
    SCOPED_TRACE(source.code);
    found.insert(source.code);
    PoFile po = PoFile::parse(source.po, source.code + ".po");
    EXPECT_TRUE(po.problems.empty()) << po.problems[0];
    EXPECT_EQ(po.header["Language"], source.code);
    EXPECT_FALSE(po.header["X-Language-Name"].empty());
    EXPECT_FALSE(po.header["X-Voice"].empty());
    for (const std::string& id : ids) {
      SCOPED_TRACE(id);
      // A new game's text waits for its translator as the English copied and flagged fuzzy
      // (scripts/new-game.sh writes it so); it shows in English until then. A fuzzy guess does not pass.
      auto waiting = po.fuzzy.find(id);
      if (waiting != po.fuzzy.end() && waiting->second == id) continue;
      // This has to stop the test, and has to come before the next line, where operator[] would
      // add an empty entry for a missing id. The places must agree because the lookup does not use
      // an entry whose places differ from its msgid's, and the text would then stay English.
      ASSERT_TRUE(po.entries.count(id)) << "missing or untranslated";
      EXPECT_EQ(Translation::placeholders(po.entries[id]), Translation::placeholders(id));
    }
    // The other direction: a msgid that is in the catalogue but no longer in the template would
    // never be looked up, which usually means the English was reworded in one place only.
    for (const std::string& id : po.ids)
      EXPECT_TRUE(std::find(ids.begin(), ids.end(), id) != ids.end()) << "not in nomvia.pot: " << id;
  }
  EXPECT_EQ(found, wanted);
}

TEST(Catalogues, TheGatesQuestionReadsWholeInEveryLanguage) {
  // This test has no fixture to set the catalogues up, so it installs them itself.
  Translation::install(languages::Catalogues());
  struct Case {
    const char* code;
    int first, second;
    const char* shown;
  } cases[] = {
      {"de", 70, 14, "Wie viel ist siebzig plus vierzehn?"},
      {"fr", 90, 17, "Combien font quatre-vingt-dix plus dix-sept\u00a0?"},
      {"pl", 20, 11, "Ile to jest dwadzieścia plus jedenaście?"},
      {"tr", 40, 16, "Soru: kırk artı on altı kaç eder?"},
      {"en", 30, 12, "What is thirty plus twelve?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Translation::shownIn(c.code, words::question(c.first, c.second)), c.shown);
  }
  // Every sum the gate may ask, fresh or after a wrong answer: no English number left in it.
  for (const Translation::Language& lang : Translation::languages()) {
    if (lang.code == Translation::kEnglish) continue;
    // The first number goes up in tens and the second in ones, so every pair within the gate's
    // limits is tried. A number word lacking in a catalogue would not fail the lookup but stay
    // English inside the translated sentence, which is why the result is searched for the English
    // words.
    for (int first = ParentalGate::kMinFirst; first <= ParentalGate::kMaxFirst; first += 10)
      for (int second = ParentalGate::kMinSecond; second <= ParentalGate::kMaxSecond; ++second) {
        const std::string question = words::question(first, second);
        for (const std::string& english :
             {question, std::string(words::text(words::Id::WrongTryAgain)) + " " + question}) {
          SCOPED_TRACE(lang.code + ": " + english);
          const std::string shown = Translation::shownIn(lang.code, english);
          EXPECT_EQ(shown.find(words::number(first)), std::string::npos) << shown;
          EXPECT_EQ(shown.find(words::number(second)), std::string::npos) << shown;
          EXPECT_EQ(shown.find("What is"), std::string::npos) << shown;
          EXPECT_EQ(shown.find("Not quite"), std::string::npos) << shown;
        }
      }
  }
}

// Walks the object and its children to any depth. It takes the text field, which holds the English
// key, and not what is drawn; the set keeps a text used in several scenes once.
void collectTexts(const nv::GameObject* o, std::set<std::string>& out) {
  for (const auto& c : o->components())
    if (auto* t = dynamic_cast<const nv::Text*>(c.get())) out.insert(t->text);
  for (int i = 0; i < o->childCount(); ++i) collectTexts(o->child(i), out);
}

// The unsigned char matters: std::isalpha is undefined for negative values, which plain char can
// give for UTF-8 bytes. Bytes from 0x80 up count as letters, so a text without any ASCII letter is
// still checked.
bool hasLetters(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

TEST(Catalogues, EveryTextTheScenesShowAndEveryLineSpokenIsInTheTemplate) {
  nv::testing::freshProcess();
  std::set<std::string> texts;
  // The scenes outside the games are listed by hand; the games come from the table, so a new row
  // there is checked without a change here.
  std::vector<std::string> scenes = {SceneNames::Menu, SceneNames::ParentsCorner, SceneNames::TimeToRest};
  for (const GameRow& row : GameTable::Games()) scenes.push_back(row.scene);
  for (const std::string& scene : scenes) {
    nv::Engine::get().loadNow(scene);
    // As built too: with no limit set the rest screen hands over to the menu at once.
    for (nv::GameObject* root : nv::Engine::get().roots()) collectTexts(root, texts);
    // A few frames give the scene's objects the chance to set or change their texts, which are
    // then added to those found right after loading.
    for (int i = 0; i < 3; ++i) nv::Engine::get().frame(1.0 / 60);
    for (nv::GameObject* root : nv::Engine::get().roots()) collectTexts(root, texts);
  }
  // The grown-up gate's question, after a wrong answer and locked; a result that gained nothing.
  nv::Engine::get().loadNow(SceneNames::Menu);
  ParentalGate::Ask([] {});
  ParentalGate* gate = nv::GameObject::find("ParentalGate")->getComponent<ParentalGate>();
  // Runs one pass more than there are wrong answers, so the gate is read fresh, after each wrong
  // answer, and locked. With a limit of 3 that would be four readings and three answers; the break
  // keeps the last pass from answering a locked gate.
  for (int wrong = 0; wrong <= ParentalGate::kTriesBeforeLock; ++wrong) {
    collectTexts(gate->gameObject(), texts);
    if (wrong == ParentalGate::kTriesBeforeLock) break;
    // One more than the right answer is certain to be wrong. The answer is read anew on each pass,
    // so this holds even if the gate has moved on to another sum.
    gate->typed = std::to_string(gate->answer + 1);
    gate->ParentalGateAnswer();
  }
  texts.insert(words::text(words::Id::GoodTry));
  for (const std::string& words : voice::Words()) texts.insert(words);
  nv::Engine::get().resetWorld();
  ParentalGate::resetForTests();
  // Guards against passing for nothing: with scenes that came up empty, the loop below would have
  // hardly any text to check.
  ASSERT_GT(texts.size(), 30u) << "the scenes were not built";

  Translation::install(languages::Catalogues());
  const std::vector<std::string> ids = templateIds();
  for (const std::string& text : texts) {
    if (!hasLetters(text)) continue;  // numbers show as they are
    // The corner names a language in that language, not in the one shown.
    if (std::any_of(Translation::languages().begin(), Translation::languages().end(),
                    [&](const Translation::Language& l) { return l.name == text; }))
      continue;
    SCOPED_TRACE(text);
    // A text can be known in two ways: it is a msgid word for word, or at least one language shows
    // it differently, which proves that an entry with places matched. A text such as "+5 sec" is
    // found only the second way, since the template holds "+%d sec".
    bool known = std::find(ids.begin(), ids.end(), text) != ids.end();
    // A text with a number in it is known by its "%d" entry.
    for (const Translation::Language& lang : Translation::languages())
      if (lang.code != Translation::kEnglish) known = known || Translation::shownIn(lang.code, text) != text;
    EXPECT_TRUE(known) << "add it to po/nomvia.pot and every po/*.po";
  }
}

TEST_F(TranslationTest, TheDrawnTextIsTheTranslationWhileDumpKeepsTheEnglishKey) {
  languages::Install();
  nv::Engine::get().loadNow(SceneNames::Menu);
  nv::Engine::get().frame(1.0 / 60);
  // Builds a new draw list on each call. After the change to Polish no frame is run, so the
  // translation must happen when the list is built and not be kept in the Text component.
  auto drawn = [] {
    std::set<std::string> out;
    for (const nv::DrawItem& item : nv::DrawList::build().items)
      if (item.kind == nv::DrawItem::Kind::Text) out.insert(item.text);
    return out;
  };
  EXPECT_TRUE(drawn().count("Yummy mini games!"));
  ASSERT_TRUE(Translation::choose("pl"));
  EXPECT_TRUE(drawn().count("Pyszne minigry!"));
  EXPECT_FALSE(drawn().count("Yummy mini games!"));
  nv::Engine::get().resetWorld();
}

TEST_F(TranslationTest, ToastsCarryingTheAdNetworksErrorAreTranslatedAroundIt) {
  languages::Install();
  // The toasts are the keys exactly as the game writes them, so the spelling "Faild errcode" has
  // to stay in step with the msgid. "No fill" and "Expired" are caught by a place in the entry
  // and, having no entry of their own, come through unchanged.
  struct Case {
    const char *code, *toast, *shown;
  } cases[] = {
      {"de", "Faild errcode:3 : No fill", "Fehlercode: 3 : No fill"},
      {"fr", "RV:2 : Expired", "Vidéo\u00a0: 2 : Expired"},
      {"pl", "Video not Ready!", "Filmik nie jest jeszcze gotowy!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    EXPECT_EQ(Translation::shownIn(c.code, c.toast), c.shown);
  }
}

TEST_F(TranslationTest, TheLanguageComesFromTheConfigThenTheStoreThenTheSystem) {
  languages::Install();
  Translation::setSystemLanguages({"it_IT"});
  // An unknown name is logged and passed over, not taken as English: "klingon" in the store falls
  // through to the system's Italian, and "xx" in the config to the stored Polish.
  struct Case {
    const char* config;  // empty: not in the config file
    const char* stored;
    const char* shown;
    bool logs;
  } cases[] = {
      {"", "", "it", false},       {"", "de", "de", false},  {"fr", "de", "fr", false},
      {"", "klingon", "it", true}, {"xx", "pl", "pl", true}, {"", "pt-BR", "pt_BR", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + "|" + c.stored);
    // Each row needs an empty config and store: the "fr" set in the config by the third row would
    // otherwise win in the fourth.
    nv::Prefs::install(nullptr);
    nv::Config::clear();
    if (*c.config) nv::Config::set(ParentSettings::kLanguage, std::string(c.config));
    if (*c.stored) nv::Prefs::setString(ParentSettings::kLanguage, c.stored);
    // Cleared after the settings are written, so that only what ApplyAtLaunch logs is counted.
    nv::PlatformEvents::clear();
    ParentSettings::ApplyAtLaunch();
    EXPECT_EQ(Translation::current(), c.shown);
    bool logged = false;
    for (auto& e : nv::PlatformEvents::pending()) logged = logged || e["type"] == "log";
    EXPECT_EQ(logged, c.logs);
    // The stored value must stay letter for letter, even when it was unknown, overruled by the
    // config or matched in another spelling: "pt-BR" is not rewritten as "pt_BR".
    if (*c.stored) {
      EXPECT_EQ(nv::Prefs::getString(ParentSettings::kLanguage, ""), c.stored) << "never lost";
    }
  }
}

TEST(SpokenLanguages, EachVoiceKeepsItsOwnLineAndOnlyPlainVoiceNamesReachTheProgram) {
  // A name made of letters, digits, hyphens and a plus is passed on as it is. An empty name, a
  // leading hyphen (which a program would read as an option), a blank, a slash or a semicolon
  // makes the whole name fall back to the default; nothing is cut out of it to make it fit.
  struct Case {
    const char *asked, *used;
  } cases[] = {{"de+f3", "de+f3"},    {"pt-br+f3", "pt-br+f3"}, {"", "en-us+f3"},     {"-w", "en-us+f3"},
               {"de f3", "en-us+f3"}, {"../de", "en-us+f3"},    {"de;rm", "en-us+f3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(nv::Speech::voiceOrDefault(c.asked), c.used);
  }

  nv::testing::TempDir dir;
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // the pointer serves only to tell whether the variable was set.
  const char* saved = std::getenv("XDG_CACHE_HOME");
  std::string before = saved ? saved : "";
  ::setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
  nv::Speech::Result english = nv::Speech::say("Hallo");
  nv::Speech::Result german = nv::Speech::say("Hallo", "de+f3");
  // Counted while the cache directory is still the temporary one, which starts without kept lines
  // from earlier runs.
  size_t kept = 0;
  if (std::filesystem::exists(nv::Speech::cacheDir()))
    for (auto& entry : std::filesystem::directory_iterator(nv::Speech::cacheDir()))
      kept += entry.is_regular_file();
  if (saved) ::setenv("XDG_CACHE_HOME", before.c_str(), 1);
  else ::unsetenv("XDG_CACHE_HOME");
  // Skipping returns from the test at once, so it waits until the environment has been put back.
  if (english.samples.empty()) GTEST_SKIP() << "no espeak-ng: " << english.whyNot;
  ASSERT_FALSE(german.samples.empty()) << german.whyNot;
  // Both calls say the same word, so a cache that went by the text alone would keep one file and
  // play the English voice for German.
  EXPECT_EQ(kept, 2u) << "one kept line per voice";
  EXPECT_NE(english.samples, german.samples);
}

TEST_F(TranslationTest, APromptIsSpokenInTheLanguageChosenAndAgainAfterAChange) {
  nv::testing::TempDir dir;
  const char* saved = std::getenv("XDG_CACHE_HOME");
  std::string before = saved ? saved : "";
  ::setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
  nv::Speech::setEnabled(true);
  nv::Prefs::install(nullptr);
  const nv::AudioClip* english = nv::AudioClips::get(MatchingCardsGame::kPrompt.clip);
  // The serial is copied now because the clip may be replaced when the language changes; the old
  // pointer is not used after that. Without a clip it is 0.
  const std::uint64_t englishSerial = english ? english->serial : 0;
  ASSERT_TRUE(ParentSettings::SetLanguage("de"));
  const nv::AudioClip* german = nv::AudioClips::get(MatchingCardsGame::kPrompt.clip);
  // Says the German prompt directly, as a measure for the clip. The words and the voice must agree
  // with the German catalogue, so a change to that translation or its X-Voice has to be made here
  // too.
  nv::Speech::Result expected = nv::Speech::say("Finde die Paare!", "de+f3");
  nv::Speech::setEnabled(false);
  if (saved) ::setenv("XDG_CACHE_HOME", before.c_str(), 1);
  else ::unsetenv("XDG_CACHE_HOME");
  if (expected.samples.empty()) GTEST_SKIP() << "no espeak-ng: " << expected.whyNot;
  ASSERT_TRUE(german);
  // A new serial shows that the clip was made again, and the equal length on the next line that it
  // holds the German line and not the English one.
  EXPECT_NE(german->serial, englishSerial) << "made again for the new language";
  EXPECT_EQ(german->samples.size(), expected.samples.size());
  EXPECT_EQ(nv::Prefs::getString(ParentSettings::kLanguage, ""), "de");
}

}  // namespace
