using KorvaEngine;

// A page of the analytics hits: a scene name.
public class WALevel
{
    string m_Name;

    // The loaded scene.
    public WALevel()
    {
        m_Name = Application.loadedLevelName;
    }

    public WALevel(string name)
    {
        m_Name = name;
    }

    public string GetName() { return m_Name; }
    public void SetName(string name) { m_Name = name; }
}
