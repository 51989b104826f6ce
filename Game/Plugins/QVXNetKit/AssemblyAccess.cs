using System.Runtime.CompilerServices;

// The first-pass plugins' hash-table codec reads with the toolkit's token scanner and tree reader.
[assembly: InternalsVisibleTo("KorvaFirstPass")]
