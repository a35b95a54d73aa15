// Recorded-video conversion arrives here.
