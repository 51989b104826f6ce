using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Game objects made by a test are destroyed after it, so that searches see only their own.
    public class SceneFixture
    {
        readonly List<GameObject> m_Made = new List<GameObject>();

        protected GameObject Make(string name, params System.Type[] components)
        {
            GameObject made = new GameObject(name, components);
            m_Made.Add(made);
            return made;
        }

        // A child below the parent.
        protected GameObject MakeChild(GameObject parent, string name, params System.Type[] components)
        {
            GameObject child = Make(name, components);
            child.transform.parent = parent.transform;
            return child;
        }

        [SetUp]
        public void ClearCalls()
        {
            CallLog.Take();
        }

        [TearDown]
        public void DestroyMade()
        {
            foreach (GameObject made in m_Made)
                Object.DestroyImmediate(made);
            m_Made.Clear();
        }
    }
}
