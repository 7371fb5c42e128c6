#pragma once

class QLockFile;

// Takes the lock file "file.lock" in the application's data folder, creating the folder when it
// is missing. The lock object is handed to the caller through lock whatever the outcome, and the
// lock is held for as long as that object lives and holds it. False when another process holds
// the lock or the file cannot be made.
bool acquireSingleInstanceLock(QLockFile **lock);
