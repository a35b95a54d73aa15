// Keeps the emulator library non-empty until its responders arrive.
