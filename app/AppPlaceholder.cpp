// The application shell arrives here.
