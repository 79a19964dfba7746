// The members the HTTP client and the node classes offer scripts, pinned by name: a member
// added or dropped shows here (the declaration texts are pinned in data/declarations/web.txt).
#include "scripter/ScriptClassInfo.h"
#include "scripter/web/HtInetClient.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"
#include "scripter/web/HtXMLNode.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// "Class: member member ..." with the constructors, methods, properties and fields the class
// itself describes, each name once, in the order described.
QString membersLine(const TClassInfo& info)
{
  QStringList names;
  auto add = [&](const QString& name) {
    if (!names.contains(name))
      names.append(name);
  };
  for (const TMethodInfo& m : info.Constructors)
    add(m.Declaration.section(u'(', 0, 0));
  for (const TMethodInfo& m : info.Methods)
    add(m.Declaration.section(u'(', 0, 0));
  for (const TPropertyInfo& p : info.Properties)
    add(p.Name);
  for (const TFieldInfo& f : info.Fields)
    add(f.Name);
  return info.Name + QStringLiteral(": ") + names.join(u' ');
}

TEST(WebMembersTest, EachClassOffersExactlyItsListedMembers)
{
  QFile file(QStringLiteral(VYND_TEST_DATA "/web/members.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList expected;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
    if (!line.isEmpty() && !line.startsWith(u'#'))
      expected.append(line);
  const QStringList actual = {membersLine(THtInetClient::ScriptClassInfo()),
                              membersLine(THtNode::ScriptClassInfo()),
                              membersLine(THtmlNode::ScriptClassInfo()),
                              membersLine(THtNodeList::ScriptClassInfo()),
                              membersLine(THtXMLNode::ScriptClassInfo())};
  EXPECT_EQ(actual.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

} // namespace
