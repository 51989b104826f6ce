using System.Collections;

namespace KorvaEngine.Tests
{
    // A behaviour to start coroutines and invokes on.
    public class CoroutineHost : MonoBehaviour
    {
        public int steps;

        public IEnumerator Counting()
        {
            steps++;
            yield return null;
            steps++;
        }

        public IEnumerator Finishing()
        {
            steps++;
            yield break;
        }

        void Target()
        {
        }
    }
}
