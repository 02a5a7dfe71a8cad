// Dialogs, menus and input fields: what other folders may call.
// Each section belongs to one area and is kept in the .cpp file its banner names.
#pragma once

#include "toolkit/toolkit.h"

/*=== message catalogue and information box (messages.cpp) ===*/

/*=== alert box (alert.cpp) ===*/

/*=== search-text dialog (search_dialog.cpp) ===*/

/*=== pop-up menus (menus.cpp) ===*/

/*=== keyboard tables (keyboard.cpp) ===*/

/*=== field typing and keyboard layouts (typing.cpp) ===*/

/*=== one-line text field (text_field.cpp) ===*/

/*=== field selection and clipboard (field_clipboard.cpp) ===*/

/*=== one-line number field (number_field.cpp) ===*/

/*=== scrolling text panes (panes.cpp) ===*/

/*=== pipe runner (pipe_runner.cpp) ===*/

/*=== outside programs (outside.cpp) ===*/
