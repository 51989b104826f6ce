using System;
using KorvaEngine;

// Serializable classes nested nine levels below the script: the walk of the eighth level
// ends at its first class field.
public class DeepNesting : MonoBehaviour
{
    public Level1 level;
    public Level1[] levels;
}

[Serializable] public class Level1 { public int value = 1; public Level2 next; public int after = 1; }
[Serializable] public class Level2 { public int value = 2; public Level3 next; public int after = 2; }
[Serializable] public class Level3 { public int value = 3; public Level4 next; public int after = 3; }
[Serializable] public class Level4 { public int value = 4; public Level5 next; public int after = 4; }
[Serializable] public class Level5 { public int value = 5; public Level6 next; public int after = 5; }
[Serializable] public class Level6 { public int value = 6; public Level7 next; public int after = 6; }
[Serializable] public class Level7 { public int value = 7; public Level8 next; public int after = 7; }
[Serializable] public class Level8 { public int value = 8; public Level9 next; public int after = 8; public Level9[] nextLevels; }
[Serializable] public class Level9 { public int value = 9; }
