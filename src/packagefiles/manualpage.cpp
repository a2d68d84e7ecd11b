/*
 * Fills a fixed roff page with the product's command, title and package name. The command is used
 * in two forms, in upper case for the page heading and with escaped hyphens in the running text.
 */
#include "manualpage.h"

#include "formattext.h"
#include "productpackage.h"

namespace ManualPage {

QString text(const ProductPackage &package)
{
    const ProductIdentity &identity = package.identity();
    // Names of lower-case letters, digits and ". _ + -" (the identity
    // allows no more): a '-' is a minus sign in a command.
    const QString command =
            QString(identity.command()).replace(QLatin1Char('-'), QLatin1String("\\-"));
    const QString product = FormatText::roff(package.title());
    // All four values go in with one arg call, so a "%1" inside the title stays as it is and %2
    // can be used several times. A line starting with "." is a request to roff, so rewrapping this
    // text must not move a full stop or a value to a line's start. The two empty strings in .TH
    // leave out the date and the source.
    return QStringLiteral(".TH %1 1 \"\" \"\" \"User Commands\"\n"
                          ".SH NAME\n"
                          "%2 \\- start window of %3\n"
                          ".SH SYNOPSIS\n"
                          ".B %2\n"
                          ".SH DESCRIPTION\n"
                          ".B %2\n"
                          "opens the start window of %3: its name, a description of\n"
                          "each member application, buttons that start them, and buttons that "
                          "open the\n"
                          "product's order and home pages in the web browser.\n"
                          ".PP\n"
                          "Every text and address comes from\n"
                          ".I ProductConfig.xml\n"
                          "and every picture from\n"
                          ".I images/\n"
                          "in the folder of the program,\n"
                          ".IR /usr/lib/%4 .\n"
                          "The program takes no options and writes no files.\n"
                          ".SH EXIT STATUS\n"
                          "0 when the window is closed.\n")
            .arg(identity.command().toUpper(), command, product, identity.packageName());
}

} // namespace ManualPage
