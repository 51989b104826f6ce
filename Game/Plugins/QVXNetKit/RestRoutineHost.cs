using KorvaEngine;

namespace QVXNetKit
{
    // The component on the REST client's hidden object that runs its request routines.
    public class RestRoutineHost : MonoBehaviour
    {
    }
}
