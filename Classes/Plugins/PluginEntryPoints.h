#pragma once
// The table of every plugin's native entry points, by the names managed code declares them under
// (DllImport("__Internal")): the Adlet bridge's here in Classes/Plugins, the rest on their
// stand-ins (Platform/Services/Plugins). Referencing them all keeps them in the program, whose
// exported symbols the runtime binds the declarations to.
struct PluginEntryPoint
{
    const char* name;
    void* function;
};

const PluginEntryPoint* PluginEntryPoints(int* count);

// Logs "-> native entry point <name> is missing" for every entry point the program's dynamic
// symbols do not resolve to its function (a program linked without exporting them); returns how
// many.
int ReportMissingPluginEntryPoints();
