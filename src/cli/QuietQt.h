#pragma once

// Standard error of the command line is for our own messages. Qt notes on it that the
// session has no runtime folder (XDG_RUNTIME_DIR unset: a shell, a service, a build) and
// that it uses one of its own; that is no news to the user and is left out. Every other
// message of Qt still goes where Qt sends it. Call before the application object exists.
void quietQtSessionNotes();
