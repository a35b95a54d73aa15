// The dotted IPv4 text check that the ORV-350/LTS import readers (rows 0 and
// 1) apply before they convert and store an address.
#pragma once

// 1 when text is a dotted IPv4 address of four numbers 0 to 255, else 0.
// "255.255.255.255" passes, and so does a leading part of it that still has
// three dots, such as "255.255.255." (a missing number counts as 0).
int IsValidIpText(const char* text);
