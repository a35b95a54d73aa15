// Configuration file core and converters arrive here.
