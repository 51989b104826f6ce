using System.Collections.Generic;
using KorvaEngine;

// A hurdle placed on the lane: resets its parts when it starts and offers its question-box
// markers' places.
public class HurdleObject : GameBehaviour
{
    List<Vector3> markerPositions = new List<Vector3>();

    // In wake-up, so the places are there before the question box asks in the same frame.
    void Awake()
    {
        foreach (HurdlePart part in GetComponentsInChildren<HurdlePart>(true))
            part.ResetPart();
        foreach (QuestionBoxMarker marker in GetComponentsInChildren<QuestionBoxMarker>(true))
            markerPositions.Add(marker.transform.position);
    }

    public Vector3 GetRandomMarkerPosition()
    {
        if (markerPositions.Count == 0)
            return BowlingRules.DefaultQuestionBoxPosition;
        return markerPositions[Random.Range(0, markerPositions.Count)];
    }
}
