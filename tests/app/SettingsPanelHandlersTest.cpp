// The main window's settings handlers with a settings panel of the general settings shown on
// the headless desktop of the running core: the accessibility controls follow blind mode and
// the speech mode, a disabled bet allowance is unchecked, the development folder's edit shows
// the folder, a shown input-channel list is filled again after a recording-device switch, and
// a panel control that a script changes cannot change a setting only the user writes, while
// the user's keys at the same control do.
#include "CoreFixture.h"
#include "tests/cross_controls/base/LeafControlFixture.h"

#include "appcore/AppCoreScripts.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ComboBox.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"

#include <QFile>

namespace {

class SettingsPanel : public CoreFixture {
protected:
  static void SetUpTestSuite()
  {
    RegisterAppCoreScripts(GetScriptGlobal());
    RegisterControlScripts(GetScriptGlobal());
  }
  void SetUp() override
  {
    CoreFixture::SetUp();
    ASSERT_TRUE(QDir().mkpath(TSettingsFile::defaultFolder()));
    SetScriptMainLoop(&fPlatform.mainLoop());
    startProgram();
    fForm = fPlatform.createNativeControl(TNativeKind::Form);
    fForm->setVisible(true);
    fForm->setBounds(QRect(0, 0, 600, 400));
    fRoot = std::make_unique<TPanel>(*fForm, u"settings"_qs, TPanelPlace{false, true, 0, 0, 600, 400});
    fScreen.Window = fForm.get();
    fRoot->SetInterf(&fScreen);
  }
  void TearDown() override
  {
    fRoot.reset();
    fForm.reset();
    SetScriptMainLoop(nullptr);
    CoreFixture::TearDown();
  }

  static TConfigParam& param(const char* section, const char* name)
  {
    return *Conf->get(QString::fromLatin1(section))->Get(QString::fromLatin1(name));
  }
  static TControl& control(const char* section, const char* name)
  {
    auto* shown = dynamic_cast<TControl*>(param(section, name).getControl());
    if (!shown)
      throw std::runtime_error("no control shown");
    return *shown;
  }
  TObject* show(const char* section) { return Conf->Show(fRoot.get(), QString::fromLatin1(section)); }

  leaf_fixture::TLeafScreen fScreen;
  std::unique_ptr<TNativeControl> fForm;
  std::unique_ptr<TPanel> fRoot;
};

TEST_F(SettingsPanel, AccessibilityControlsFollowBlindModeAndSpeechMode)
{
  ASSERT_NE(show("accessibility"), nullptr);
  TControl& speechMode = control("accessibility", "speech_mode");
  TControl& jfwHwnd = control("accessibility", "jfw_hwnd");
  EXPECT_TRUE(speechMode.Enabled()) << "blind mode is on at first";
  EXPECT_FALSE(jfwHwnd.Enabled()) << "the speech mode is not the live regions'";
  param("accessibility", "speech_mode").SetValue(TVariant(qint32(0)));
  EXPECT_TRUE(jfwHwnd.Enabled());
  param("accessibility", "blind_mode").SetValue(TVariant(false));
  EXPECT_FALSE(speechMode.Enabled());
  EXPECT_FALSE(jfwHwnd.Enabled());
  param("accessibility", "blind_mode").SetValue(TVariant(true));
  EXPECT_TRUE(speechMode.Enabled());
  EXPECT_TRUE(jfwHwnd.Enabled());
  param("accessibility", "speech_mode").SetValue(TVariant(qint32(2)));
  EXPECT_FALSE(jfwHwnd.Enabled());
}

TEST_F(SettingsPanel, ShownWithoutBlindModeTheSpeechControlsStartDisabled)
{
  param("accessibility", "blind_mode").SetValue(TVariant(false));
  show("accessibility");
  EXPECT_FALSE(control("accessibility", "speech_mode").Enabled());
  EXPECT_FALSE(control("accessibility", "jfw_hwnd").Enabled());
}

TEST_F(SettingsPanel, BetAllowanceWithoutTheServicesWordIsDisabledAndUnchecked)
{
  TConfigParam& bet = param("games", "bet_allowed");
  bet.SetValue(TVariant(true));
  auto* box = dynamic_cast<TCheckBox*>(bet.Visualization(fRoot.get()));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->Enabled());
  EXPECT_FALSE(box->GetChecked());
}

TEST_F(SettingsPanel, DevelopmentFolderEditShowsTheFolderAndKeepsItForAnEmptyOne)
{
  show("development");
  auto& edit = static_cast<TTextEdit&>(control("development", "path"));
  const QString folder = fTemp.path() + u"/mine"_qs;
  param("development", "path").loadValue(TVariant(folder));
  EXPECT_EQ(edit.GetText().toStdString(), folder.toStdString());
  param("development", "path").loadValue(TVariant(QString()));
  EXPECT_EQ(edit.GetText().toStdString(), folder.toStdString());
}

TEST_F(SettingsPanel, RecordingDeviceSwitchFillsTheShownInputListAgain)
{
  show("init");
  auto& box = static_cast<TComboBox&>(control("init", "audiochannel_in"));
  box.Add(u"stale input"_qs);
  param("init", "audiodevice_in").SetValue(TVariant(qint32(1)));
  QStringList items;
  for (int k = 0; k < box.Count(); ++k)
    items.append(box.GetItem(k));
  EXPECT_EQ(items, param("init", "audiochannel_in").Enums());
  EXPECT_EQ(varToInteger(param("init", "audiochannel_in").GetValue()), 0);
  EXPECT_EQ(box.GetItemIndex(), box.Count() > 0 ? 0 : -1);
}

// A script changes the development folder's edit and the check box of the server address:
// both are refused as a script's writes and the settings file stays as it was; the user's keys
// at the same edit set the folder.
TEST_F(SettingsPanel, ScriptsChangeOfAPanelControlLeavesAUserOnlySettingAlone)
{
  const QString userDev = fTemp.path() + u"/mydev"_qs;
  param("development", "path").loadValue(TVariant(userDev));
  TSettingsFile::Save(*Conf);
  QFile file(TSettingsFile::defaultFolder() + u"/app.ini"_qs);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  TScriptEngine::PublishGlobal(u"root"_qs, fRoot.get());
  THtScriptParser(u"conf.Show(root, 'development'); conf.development._path.control.Text := '/elsewhere';"
                  u"conf.init._connect_via_ip.Visualization(root).Click;"
                  u"conf.Save;"_qs)
      .Run();
  TScriptEngine::PublishGlobal(u"root"_qs, nullptr);
  EXPECT_EQ(varToString(param("development", "path").GetValue()).toStdString(), userDev.toStdString());
  EXPECT_FALSE(varToBoolean(param("init", "connect_via_ip").GetValue()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  file.close();
  // The user types a letter into the edit (its text selected on taking the focus).
  auto& edit = static_cast<THeadlessNativeControl&>(*control("development", "path").Obj());
  edit.setFocus();
  edit.pressKey(kVkA + ('x' - 'a'), 0, u'x');
  EXPECT_EQ(varToString(param("development", "path").GetValue()).toStdString(), "x");
}

} // namespace
