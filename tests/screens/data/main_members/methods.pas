// The registered methods: Show shows the main window; Home, Test and Settings run; a name that
// is no member of the main screen goes to the script-built screen's handler (isDestructible).
self.Show();
self.Home();
self.Test();
self.Settings();
self.show();
print(self.isdestructible, self.ISDESTRUCTIBLE);
// expect: window show
// expect: window show
// expect: False False
