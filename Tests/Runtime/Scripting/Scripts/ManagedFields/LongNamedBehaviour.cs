using KorvaEngine;

// A script whose class name (134 characters) makes a reference type name longer than 128 bytes.
public class ABehaviourWhoseClassNameIsLongerThanOneHundredAndTwentyCharactersSoThatItsReferenceTypeNameOutgrowsAFixedBufferOfOneHundredTwentyEight : MonoBehaviour
{
}
