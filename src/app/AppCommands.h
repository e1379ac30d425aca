#pragma once

// The program's own small commands that need no window of the main menu: the documents shipped
// with the program, the data folders, the web pages and the about box.
namespace AppCommands
{

void registerCommands();

} // namespace AppCommands
