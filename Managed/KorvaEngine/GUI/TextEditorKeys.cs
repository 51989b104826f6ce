namespace KorvaEngine
{
    // The key descriptions the text editor binds (FromKeyDescription's syntax: # shift, ^ control,
    // & alt, % command). Each is one distinct key-down event.
    internal static class TextEditorKeys
    {
        internal const string K1 = "left", K2 = "right", K3 = "up", K4 = "down";
        internal const string K5 = "#left", K6 = "#right", K7 = "#up", K8 = "#down";
        internal const string K9 = "delete", K10 = "backspace", K11 = "#backspace";
        internal const string K12 = "^left", K13 = "^right", K14 = "&left", K15 = "&right";
        internal const string K16 = "^up", K17 = "^down", K18 = "%left", K19 = "%right";
        internal const string K20 = "%up", K21 = "%down", K22 = "#home", K23 = "#end";
        internal const string K24 = "#^left", K25 = "#^right", K26 = "#^up", K27 = "#^down";
        internal const string K28 = "#&left", K29 = "#&right", K30 = "#&up", K31 = "#&down";
        internal const string K32 = "#%left", K33 = "#%right", K34 = "#%up", K35 = "#%down";
        internal const string K36 = "%a", K37 = "%x", K38 = "%c", K39 = "%v", K40 = "^d";
        internal const string K41 = "^h", K42 = "^b", K43 = "^f", K44 = "^a", K45 = "^e";
        internal const string K46 = "&delete", K47 = "&backspace", K48 = "%backspace";
        internal const string K49 = "home", K50 = "end", K51 = "&up", K52 = "&down";
        internal const string K53 = "^delete", K54 = "^backspace", K55 = "^x", K56 = "^c", K57 = "^v";
        internal const string K58 = "#delete", K59 = "^insert", K60 = "#insert";

        // Followed by the operation's name when an operation has no handler.
        internal const string NotImplemented = "Unimplemented: ";
    }
}
