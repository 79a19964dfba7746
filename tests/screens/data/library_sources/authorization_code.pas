// The saved sign-in's key, and whether the main screen routines give this screen.
print(getAuthorizationCode(), Drazo() = self, main() = self);
