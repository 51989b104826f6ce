using System.Collections.Generic;
using KorvaEngine;

// A script whose fields the content builder's tests set from scene files.
public class ContentTestBehaviour : MonoBehaviour
{
    public float speed = 3.5f;
    public int count = 7;
    public string label = "default";
    public Vector3 offset = new Vector3(1, 2, 3);
    public List<Step> steps = new List<Step>();
    public Rigidbody target;
    public GameObject other;

    [System.Serializable]
    public class Step
    {
        public string name;
        public Rect area;
    }
}
