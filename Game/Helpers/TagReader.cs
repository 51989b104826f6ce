// A forward-only scanner over the data tables' text: nested tags with text values. A tag is
// '<' name '>'; a name starting with '/' closes the tag of the rest of the name. An opening tag's
// value is the text up to the next '<', trimmed (a value cannot hold '<'; it may hold '>').
// Malformed text ends the reading with false, never an error.
//
// Every table loader runs the same loop: while ReadNext, an opening RecordTag starts a record
// whose fields are read while ReadUntilClose(RecordTag), each opening tag named after a field
// giving that field's Value; other tags are skipped.
public class TagReader
{
    public const char TagOpen = '<';
    public const char TagClose = '>';
    public const char ClosingMarker = '/';
    // The record tag of every table but the language table, and the language table's.
    public const string RecordTag = "Row";
    public const string LanguageRecordTag = "Language";

    public string Text;
    public string Tag;
    public string Value;
    public int Position;
    public bool IsOpening;

    public TagReader(string text)
    {
        Text = text ?? "";
        Tag = "";
        Value = "";
    }

    // Reads the next tag and, for an opening tag, its value; false when no complete tag follows.
    public bool ReadNext()
    {
        int open = Position < Text.Length ? Text.IndexOf(TagOpen, Position) : -1;
        if (open < 0)
        {
            Position = Text.Length;
            return false;
        }
        Position = open + 1;
        int close = Text.IndexOf(TagClose, Position);
        if (close < 0)
            return false;
        Tag = Text.Substring(Position, close - Position);
        Position = close;
        if (Tag.Length > 0 && Tag[0] == ClosingMarker)
        {
            IsOpening = false;
            Tag = Tag.Substring(1);
            return true;
        }
        IsOpening = true;
        int next = Text.IndexOf(TagOpen, Position);
        if (next < 0)
            return false;
        Value = Text.Substring(close + 1, next - close - 1).Trim();
        // Position stays on the '>': the next call finds the same '<' again.
        return true;
    }

    // As ReadNext, but false also for the closing tag of the name.
    public bool ReadUntilClose(string name)
    {
        bool read = ReadNext();
        if (!IsOpening && string.Equals(Tag, name, System.StringComparison.Ordinal))
            return false;
        return read;
    }
}
