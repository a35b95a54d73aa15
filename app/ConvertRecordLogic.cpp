#include "app/ConvertRecordLogic.h"

#include <cerrno>

bool FolderTakesNoFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

std::string ConvertBoxText(const std::string& message, const std::string& subject, const std::string& reason,
                           int notConverted, int selected)
{
    std::string text = message + "\n" + subject;
    if (!reason.empty())
        text += "\nReason: " + reason;
    if (notConverted > 0)
        text += "\n\nThe conversion stopped: " + std::to_string(notConverted) + " of the " +
                std::to_string(selected) + " selected recordings " + (notConverted == 1 ? "was" : "were") +
                " not converted.";
    return text;
}
