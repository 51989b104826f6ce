using KorvaEngine;

// Its transform marks a place for the question box on a hurdle object.
public class QuestionBoxMarker : MonoBehaviour
{
}
