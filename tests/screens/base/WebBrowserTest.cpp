// The web view on the headless backend's fake engine, in a test screen with a window: what its
// page shows as the engine becomes ready and the script loads, the runtime page by language and
// by the reason the full engine is off, the page's close request through the screen's close
// query, and the window's list of web views giving the focus back when the application is
// activated again.
#include "cross_controls/web/WebBrowser.h"
#include "appcore/TextManager.h"
#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/web/WebBrowserLoader.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

// A text as a string list gives it back (its lines, each ended by the list's line break).
QString asLines(const QString& text)
{
  TStringList list;
  list.SetText(text);
  return list.Text();
}

class WebBrowserFixture : public TScreenFixture {
protected:
  void SetUp() override
  {
    TScreenFixture::SetUp();
    fSavedLang = CurrentLangID;
  }
  void TearDown() override
  {
    // The screens go while their language is still the one they were made in.
    closeAll();
    fScreenForm.reset();
    CurrentLangID = fSavedLang;
    TScreenFixture::TearDown();
  }
  THeadlessWebEngine& engine() { return fPlatform->fakeWebEngine(); }
  // addWebBrowser(aName, '', aFullFunctionality) on the screen.
  static TWebBrowser& addBrowser(TTestScreen& s, bool fullFunctionality = false)
  {
    return *static_cast<TWebBrowser*>(
        s.AddKind(u"TWebBrowser"_s,
                  {TVariant(u"page"_s), TVariant(QString()), TVariant(fullFunctionality), TVariant(0), TVariant(0)}));
  }
  THeadlessWebView& view(const TWebBrowser& browser)
  {
    auto* page = static_cast<THeadlessWebView*>(browser.Browser());
    EXPECT_NE(page, nullptr);
    return *page;
  }

private:
  QString fSavedLang;
};

// --- What the page shows ---

struct TShowRow {
  const char* Name;
  // The full engine started; it can make its page from the start.
  bool Full;
  bool ReadyAtStart;
  bool FullFunctionality;
  QString Lang;
  // Loads before the engine gets ready (then the clock moves on by one retry), and after.
  QStringList Before;
  QStringList After;
  // What the page showed, in order, and whether it is offline at the end.
  std::function<QStringList()> Shown;
  bool Offline;
};

void PrintTo(const TShowRow& row, std::ostream* out)
{
  *out << row.Name;
}

const QString kNews = u"https://example.org/news"_s;
const QString kEarly = u"<p>early</p>"_s;
const QString kLater = u"<p>later</p>"_s;
// A text of the test screen's store.
const QString kHelpName = u"help.html"_s;
const QString kHelpText = u"<p>help</p>"_s;

const TShowRow kShowRows[] = {
    {"AnAddressBeforeTheEngineIsReadyIsShownOnceItIs",
     true,
     false,
     false,
     u"en"_s,
     {kNews},
     {},
     [] { return QStringList{u"url "_s + kNews}; },
     false},
    {"HtmlBeforeReadyIsShownWhenReadyAndALaterLoadReplacesIt",
     true,
     false,
     false,
     u"en"_s,
     {kEarly},
     {kLater},
     [] {
       return QStringList{u"html "_s + kEarly, u"html "_s + kLater};
     },
     true},
    {"AnAddressThenHtmlBeforeReadyShowsTheHtml",
     true,
     false,
     false,
     u"en"_s,
     {kNews, kEarly},
     {},
     [] { return QStringList{u"html "_s + kEarly}; },
     true},
    {"HtmlThenAnAddressGoesOnline",
     true,
     true,
     false,
     u"en"_s,
     {},
     {kEarly, kNews},
     [] {
       return QStringList{u"html "_s + kEarly, u"url "_s + kNews};
     },
     false},
    {"ANamedTextOfTheScreensStoreWinsOverItsName",
     true,
     true,
     false,
     u"en"_s,
     {},
     {kHelpName},
     [] { return QStringList{u"html "_s + asLines(kHelpText)}; },
     true},
    {"TheFallbackShowsHtmlAtOnceWithoutFullFunctionality",
     false,
     false,
     false,
     u"en"_s,
     {},
     {kEarly},
     [] { return QStringList{u"html "_s + kEarly}; },
     true},
    {"AFullEnginePageWithFullFunctionalityShowsTheContent",
     true,
     true,
     true,
     u"ru"_s,
     {},
     {kNews},
     [] { return QStringList{u"url "_s + kNews}; },
     false},
};

class WebBrowserShows : public WebBrowserFixture, public testing::WithParamInterface<TShowRow> {};

TEST_P(WebBrowserShows, WhatThePageShowsAndWhetherItIsOffline)
{
  const TShowRow& row = GetParam();
  CurrentLangID = row.Lang;
  engine().setFull(row.Full);
  engine().setReady(row.ReadyAtStart);
  TTestScreen& s = screenWithQuery();
  s.TextStore()->setResourceMode(false);
  s.TextStore()->GetItems(kHelpName)->SetText(kHelpText);
  s.TextStore()->setResourceMode(true);
  TWebBrowser& browser = addBrowser(s, row.FullFunctionality);
  EXPECT_EQ(browser.UseEdge(), row.Full);
  for (const QString& data : row.Before)
    browser.Load(data);
  engine().setReady(true);
  loop().advance(TWebBrowser::kCreationRetryMs);
  drain();
  for (const QString& data : row.After)
    browser.Load(data);
  EXPECT_EQ(view(browser).shown(), row.Shown());
  EXPECT_EQ(view(browser).offline(), row.Offline);
  EXPECT_EQ(view(browser).full(), row.Full);
}

INSTANTIATE_TEST_SUITE_P(Table, WebBrowserShows, testing::ValuesIn(kShowRows), test_rows::TNameFrom<&TShowRow::Name>());

// --- The runtime page: in the screen's language, naming why the full engine is off ---

struct TRuntimeRow {
  const char* Name;
  QString Lang;
  TWebFallbackReason Reason;
  // Texts the shown page holds, and texts of the other reasons it must not hold.
  QStringList Holds;
  QStringList HoldsNot;
};

void PrintTo(const TRuntimeRow& row, std::ostream* out)
{
  *out << row.Name;
}

const QString kRuntimeTitleEn = u"Additional components need to be installed"_s;
const QString kRuntimeTitleRu = u"Необходимо установить дополнительные компоненты"_s;
const QString kInstallPackage = u"qt6-webengine-dev"_s;
const QString kSandboxVariable = u"QTWEBENGINE_DISABLE_SANDBOX"_s;
const QString kLogFile = u"vynd.log"_s;

const TRuntimeRow kRuntimeRows[] = {
    {"NotBuiltAsksToInstallThePackage",
     u"en"_s,
     TWebFallbackReason::NotBuilt,
     {kRuntimeTitleEn, kInstallPackage, u">Cancel</a>"_s},
     {kSandboxVariable, kLogFile}},
    {"RootWithoutTheSandboxVariableSaysSoAndAsksToInstallNothing",
     u"en"_s,
     TWebFallbackReason::RootWithoutSandbox,
     {kRuntimeTitleEn, u"(root)"_s, kSandboxVariable, u">Cancel</a>"_s},
     {kInstallPackage, kLogFile}},
    {"AFailedStartPointsToTheLog",
     u"en"_s,
     TWebFallbackReason::StartFailed,
     {kRuntimeTitleEn, kLogFile},
     {kInstallPackage, kSandboxVariable}},
    {"RootInRussian",
     u"ru"_s,
     TWebFallbackReason::RootWithoutSandbox,
     {kRuntimeTitleRu, u"(root)"_s, kSandboxVariable, u">Отмена</a>"_s},
     {kInstallPackage, kLogFile}},
    {"GermanGetsTheEnglishPage",
     u"de"_s,
     TWebFallbackReason::NotBuilt,
     {kRuntimeTitleEn, kInstallPackage},
     {kSandboxVariable}},
};

class WebBrowserRuntimePage : public WebBrowserFixture, public testing::WithParamInterface<TRuntimeRow> {};

TEST_P(WebBrowserRuntimePage, ShowsTheCauseInTheScreensLanguageInPlaceOfTheContent)
{
  const TRuntimeRow& row = GetParam();
  CurrentLangID = row.Lang;
  engine().setFull(false);
  engine().setFallbackReason(row.Reason);
  TTestScreen& s = screenWithQuery();
  TWebBrowser& browser = addBrowser(s, true);
  browser.Load(kNews);
  ASSERT_EQ(view(browser).shown().size(), 1);
  const QString shown = view(browser).shown().front();
  EXPECT_TRUE(shown.startsWith(u"html "_s));
  for (const QString& text : row.Holds)
    EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not in\n" << shown.toStdString();
  for (const QString& text : row.HoldsNot)
    EXPECT_FALSE(shown.contains(text)) << text.toStdString() << " in\n" << shown.toStdString();
  EXPECT_FALSE(shown.contains(kNews));
  EXPECT_TRUE(view(browser).offline());
}

INSTANTIATE_TEST_SUITE_P(Table,
                         WebBrowserRuntimePage,
                         testing::ValuesIn(kRuntimeRows),
                         test_rows::TNameFrom<&TRuntimeRow::Name>());

TEST_F(WebBrowserFixture, AnEngineThatNeverGetsReadyMakesNoPageAndItsRetriesGoWithTheControl)
{
  engine().setFull(true);
  engine().setReady(false);
  TTestScreen& s = screenWithQuery();
  TWebBrowser& browser = addBrowser(s);
  browser.Load(kEarly);
  loop().advance(5 * TWebBrowser::kCreationRetryMs);
  EXPECT_EQ(browser.Browser(), nullptr);
  delete &browser;
  // A retry left queued would run on the freed control here.
  loop().advance(5 * TWebBrowser::kCreationRetryMs);
  EXPECT_TRUE(engine().views().empty());
}

// --- Close requests, the window's list, the engine's start ---

struct TCloseRow {
  const char* Name;
  bool Answer;
  bool StaysOpen;
};

const TCloseRow kCloseRows[] = {
    {"ARefusingCloseQueryKeepsTheScreen", false, true},
    {"AnAcceptingCloseQueryClosesTheScreen", true, false},
};

class WebBrowserClose : public WebBrowserFixture, public testing::WithParamInterface<TCloseRow> {};

TEST_P(WebBrowserClose, ThePagesCloseRequestGoesThroughTheScreensCloseQuery)
{
  engine().setFull(true);
  TTestScreen& s = screenWithQuery(GetParam().Answer);
  TWebBrowser& browser = addBrowser(s);
  view(browser).requestClose();
  EXPECT_EQ(trace(), QStringList{u"close query"_s});
  EXPECT_EQ(listed(&s), GetParam().StaysOpen);
  EXPECT_EQ(fScreenForm->Visible(), GetParam().StaysOpen);
  if (!GetParam().StaysOpen)
    s.SetForm(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         WebBrowserClose,
                         testing::ValuesIn(kCloseRows),
                         test_rows::TNameFrom<&TCloseRow::Name>());

TEST_F(WebBrowserFixture, TheWindowListsItsWebViewsAndActivationGivesThemTheFocus)
{
  engine().setFull(true);
  TTestScreen& s = screenWithQuery();
  TWebBrowser& browser = addBrowser(s);
  EXPECT_EQ(fScreenForm->ListWebBrowserCollection(), std::vector<TCustomControl*>{&browser});
  const int before = view(browser).focusCount();
  s.applicationActivated();
  EXPECT_EQ(view(browser).focusCount(), before + 1);
  // A loaded page takes the focus through the queue.
  view(browser).finishLoading();
  drain();
  EXPECT_EQ(view(browser).focusCount(), before + 2);
  delete &browser;
  EXPECT_TRUE(fScreenForm->ListWebBrowserCollection().empty());
}

TEST_F(WebBrowserFixture, TheEngineStartsWithItsProfileInTheDataFoldersBrowserFolder)
{
  engine().setAvailable(true);
  EXPECT_FALSE(WebView2Ready());
  InitWebBrowser(u"/data"_s);
  EXPECT_EQ(engine().storageFolder(), u"/data/browser"_s);
  EXPECT_TRUE(WebView2Ready());
  DoneWebBrowser();
  EXPECT_FALSE(WebView2Ready());
}

} // namespace
