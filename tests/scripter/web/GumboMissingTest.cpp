// The web library on a system whose HTML parser cannot be opened: its CMake entry puts a folder
// first in the loader's path (LD_LIBRARY_PATH) whose file named as gumbo's library is no
// library. gumbo is opened on first use, so the program starts all the same; then parsing HTML
// fails with a clear error, the log says why once, and XML documents still parse.
#include "core/Exception.h"
#include "core/Log.h"
#include "scripter/web/NodeTree.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(GumboMissing, HtmlFailsClearlyAndXmlStillParses)
{
  QTemporaryDir logs;
  ASSERT_TRUE(logs.isValid());
  setLogFolder(logs.path());
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      TNodeTree::parseHtml(u"<p>text</p>"_s);
      FAIL() << "HTML parsed without its parser";
    } catch (const Exception& error) {
      EXPECT_EQ(error.message(), u"HTML cannot be parsed: the HTML parser (gumbo) could not be opened"_s);
    }
  }
  EXPECT_NE(TNodeTree::parseXml(u"<a><b/></a>"_s), nullptr);
  QFile file(logs.filePath(u"vynd.log"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(file.readAll());
  EXPECT_EQ(log.count(u"libgumbo.so.1 could not be opened: "_s), 1) << log.toStdString();
  setLogFolder(QString());
}
